# The Debian package: cpack -G DEB from the build folder.
set(CPACK_PACKAGE_NAME skedo)
set(CPACK_PACKAGE_VENDOR "The Skedo developers")
set(CPACK_PACKAGE_CONTACT "The Skedo developers <skedo@users.noreply.localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop task scheduler")
set(CPACK_PACKAGE_DESCRIPTION
    "Skedo keeps up to 500 scheduled tasks and reminders, each with a next start\nand a repetition rule, optional conditions, e-mails at launch and completion,\nand an optional remote machine whose agent runs it. It lives in the\nnotification area or runs as a systemd user service.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY skedo)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "")
# The window needs a platform plugin, which the Qt libraries only recommend.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "avahi-utils")
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/data/debian/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)

# Debian wants its copyright and changelog files in the package's documentation folder.
set(SKEDO_DEB_DOC ${CMAKE_BINARY_DIR}/deb-doc)
file(MAKE_DIRECTORY ${SKEDO_DEB_DOC})
configure_file(${PROJECT_SOURCE_DIR}/data/debian/copyright ${SKEDO_DEB_DOC}/copyright COPYONLY)
add_custom_command(OUTPUT ${SKEDO_DEB_DOC}/changelog.gz
  COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/data/debian/changelog > ${SKEDO_DEB_DOC}/changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/data/debian/changelog)
add_custom_target(skedo_deb_doc ALL DEPENDS ${SKEDO_DEB_DOC}/changelog.gz)
install(FILES ${SKEDO_DEB_DOC}/copyright ${SKEDO_DEB_DOC}/changelog.gz DESTINATION ${SKEDO_DOC_DIR})

include(CPack)
