# The user interface's translations: `cmake --build build --target update_translations` runs lupdate
# over every source; the .qm files are built by lrelease and carried inside skedo_ui's resources.
find_package(Qt6 QUIET COMPONENTS LinguistTools)
if(NOT Qt6LinguistTools_FOUND)
  message(STATUS "Qt LinguistTools not found: the program is built in English only")
  return()
endif()

file(GLOB SKEDO_TS_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/translations/skedo_*.ts)
file(GLOB_RECURSE SKEDO_TRANSLATED_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/src/*.h)
qt_add_lupdate(skedo_ui TS_FILES ${SKEDO_TS_FILES} SOURCES ${SKEDO_TRANSLATED_SOURCES}
               OPTIONS -no-obsolete -locations none)
qt_add_lrelease(skedo_ui TS_FILES ${SKEDO_TS_FILES} QM_FILES_OUTPUT_VARIABLE SKEDO_QM_FILES)
qt_add_resources(skedo_ui skedo_translations PREFIX /i18n BASE ${CMAKE_CURRENT_BINARY_DIR} FILES ${SKEDO_QM_FILES})
target_compile_definitions(skedo_ui PRIVATE SKEDO_HAS_TRANSLATIONS)
