# Shared build helpers: one library per source folder, one test program per test file.

set(SKEDO_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wconversion -Wno-sign-conversion)

# Ninja reruns AUTOMOC only for the files it saw last time, so a header added to a folder (by a pull
# or a merge) would never get its moc and links fail with a missing vtable. When the folder's file
# list changes, drop AUTOMOC's stamp so that the next build scans the folder again.
function(skedo_rerun_automoc_on_new_files target sources)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt)
  string(JOIN "\n" content ${sources})
  set(previous "")
  if(EXISTS ${list_file})
    file(READ ${list_file} previous)
  endif()
  if(NOT previous STREQUAL content)
    file(WRITE ${list_file} "${content}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
  endif()
endfunction()

# skedo_library(<target> [QT <components>] [DEPS <targets>] [LIBS <libraries>] [SUBFOLDERS <folders>])
# Builds every .cpp/.h in the calling folder, and in each named subfolder, into a static library.
function(skedo_library target)
  cmake_parse_arguments(ARG "" "" "QT;DEPS;LIBS;SUBFOLDERS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(folder IN LISTS ARG_SUBFOLDERS)
    file(GLOB folder_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp
         ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h)
    list(APPEND sources ${folder_sources})
  endforeach()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${target} PRIVATE ${SKEDO_WARNINGS})
  set_target_properties(${target} PROPERTIES LINKER_LANGUAGE CXX)
  skedo_rerun_automoc_on_new_files(${target} "${sources}")
  set(qtlibs)
  foreach(component IN LISTS ARG_QT)
    list(APPEND qtlibs Qt6::${component})
  endforeach()
  target_link_libraries(${target} PUBLIC ${qtlibs} ${ARG_DEPS} ${ARG_LIBS})
endfunction()

# skedo_tests(LIBS <targets>): every test_*.cpp of the calling folder becomes a QtTest program
# registered with CTest under <folder>.<name>.
function(skedo_tests)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  get_filename_component(group ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  foreach(source IN LISTS tests)
    get_filename_component(name ${source} NAME_WE)
    set(target ${group}_${name})
    add_executable(${target} ${source})
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_compile_options(${target} PRIVATE ${SKEDO_WARNINGS})
    target_link_libraries(${target} PRIVATE skedo_testsupport Qt6::Test ${ARG_LIBS})
    add_test(NAME ${group}.${name} COMMAND ${target})
    set_tests_properties(${group}.${name} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=en_US.UTF-8;SKEDO_BIN_DIR=${CMAKE_BINARY_DIR}/bin;SKEDO_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
      TIMEOUT 600)
    # A test that preloads libfaketime into the program is labelled, so the sanitized run can leave it
    # out: a sanitized start-up is several times slower, and a fast clock gives start-up only seconds of
    # real time before the first start, which a late start-up moves on unrun.
    file(STRINGS ${source} preloads REGEX "FastClockRun|libfaketime|fakeTimeLibrary")
    if(preloads)
      set_tests_properties(${group}.${name} PROPERTIES LABELS fastclock)
    endif()
  endforeach()
endfunction()

# skedo_subfolders(): adds every subfolder of the calling folder that has a CMakeLists.txt, so a new
# program, benchmark or fuzz target needs no edit here.
macro(skedo_subfolders)
  file(GLOB _skedo_children LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(_skedo_child IN LISTS _skedo_children)
    if(IS_DIRECTORY ${_skedo_child} AND EXISTS ${_skedo_child}/CMakeLists.txt)
      add_subdirectory(${_skedo_child})
    endif()
  endforeach()
endmacro()
