# The Debian package a plant installs on each line's workstation: what
# `cmake --install` puts under the prefix, with the dependencies that
# dpkg-shlibdeps finds for its programs and libraries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME preetiqueta)
set(CPACK_PACKAGE_CONTACT "Pre-label library developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Pre-label screens and label engine for meat-processing plants")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "The pre-label library (libpreetiqueta), the stand-in host preetiqueta-host that opens its "
       "screens, the plant database tool plantdb and the capture printer for printing without a "
       "printer; the settings template is in /usr/share/preetiqueta.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
include(CPack)
