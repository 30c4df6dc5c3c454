# The install layout: programs in bin/, companions in libexec/skedo/, desktop integration in share/.
include(GNUInstallDirs)

set(SKEDO_COMPANION_DIR ${CMAKE_INSTALL_LIBEXECDIR}/skedo)
set(SKEDO_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/skedo)

# Release builds go out stripped, whether installed by hand or packaged.
if(CMAKE_BUILD_TYPE STREQUAL "Release" OR CMAKE_BUILD_TYPE STREQUAL "MinSizeRel")
  install(CODE "set(CMAKE_INSTALL_DO_STRIP TRUE)")
  set(CPACK_STRIP_FILES TRUE)
endif()

foreach(program IN ITEMS skedo ostrel)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
# The companions are started by skedo only; they stay off the user's PATH.
foreach(companion IN ITEMS skremind null restart outputkeeper)
  if(TARGET ${companion})
    install(TARGETS ${companion} RUNTIME DESTINATION ${SKEDO_COMPANION_DIR})
  endif()
endforeach()

install(FILES ${PROJECT_SOURCE_DIR}/data/applications/org.skedo.skedo.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/metainfo/skedo.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo
        RENAME org.skedo.skedo.metainfo.xml)
install(FILES ${PROJECT_SOURCE_DIR}/data/completion/skedo DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions)
install(FILES ${PROJECT_SOURCE_DIR}/data/dbus/org.skedo.Skedo1.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/dbus-1/interfaces)
install(FILES ${PROJECT_SOURCE_DIR}/data/icons/skedo.svg DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)
foreach(size IN ITEMS 16 32 48 64 128)
  install(FILES ${PROJECT_SOURCE_DIR}/data/icons/skedo-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps RENAME skedo.png)
endforeach()

# Manual pages go out compressed, as man-db and Debian expect.
file(GLOB SKEDO_MAN_PAGES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/man/*.1)
set(SKEDO_MAN_OUTPUTS)
foreach(page IN LISTS SKEDO_MAN_PAGES)
  get_filename_component(name ${page} NAME)
  set(output ${CMAKE_BINARY_DIR}/man/${name}.gz)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND gzip -9nc ${page} > ${output}
    DEPENDS ${page})
  list(APPEND SKEDO_MAN_OUTPUTS ${output})
endforeach()
add_custom_target(skedo_man_pages ALL DEPENDS ${SKEDO_MAN_OUTPUTS})
install(FILES ${SKEDO_MAN_OUTPUTS} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/help DESTINATION ${SKEDO_DOC_DIR})
# The agent as a system service, for the machines that run remote tasks: its systemd units and
# account, installed but not enabled ("systemctl enable --now ostrel.socket" turns it on), and
# an example of its settings file, /etc/ostrel/ostrel.conf, with every setting commented out.
set(SKEDO_OSTREL_DATA ${PROJECT_SOURCE_DIR}/data/ostrel)
install(FILES ${SKEDO_OSTREL_DATA}/ostrel.socket ${SKEDO_OSTREL_DATA}/ostrel.service DESTINATION lib/systemd/system)
install(FILES ${SKEDO_OSTREL_DATA}/ostrel.sysusers DESTINATION lib/sysusers.d RENAME ostrel.conf)
install(FILES ${SKEDO_OSTREL_DATA}/ostrel.conf DESTINATION ${SKEDO_DOC_DIR}/examples)
