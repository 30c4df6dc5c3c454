# Debian's hardening flags (dpkg-buildflags with hardening=+all) for every program and library:
# fortified libc calls, a strong stack protector, position-independent executables, and a read-only
# relocation table resolved at start (relro with bind now). The sanitizer and fuzz builds go without:
# their runtimes intercept the same calls the fortified ones replace.
option(SKEDO_HARDENING "Build with the distribution's hardening flags" ON)
set(SKEDO_HARDENED OFF)
if(SKEDO_HARDENING AND NOT SKEDO_BUILD_FUZZ AND NOT SKEDO_SANITIZE)
  set(SKEDO_HARDENED ON)
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  # Fortification needs the optimiser; a Debug build without it would only warn.
  add_compile_options($<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE> $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>
                      -fstack-protector-strong -fstack-clash-protection -Wformat -Werror=format-security)
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
