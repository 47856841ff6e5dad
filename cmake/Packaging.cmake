# `make package`: a Debian package of what `cmake --install` installs, under /usr. The
# libraries the executables link come from dpkg-shlibdeps; what they load at run time
# is named here: the SQL drivers of both editions, Qt's Chinese texts and a Chinese font.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME shuohe-article)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The Debian revision comes from the latest entry of the package's changelog, which must be
# an entry for this version of the program: a new version needs its changelog entry.
set(debian_folder ${CMAKE_SOURCE_DIR}/packaging/debian)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${debian_folder}/changelog)
file(STRINGS ${debian_folder}/changelog latest_entry LIMIT_COUNT 1)
if(NOT latest_entry MATCHES "^${CPACK_PACKAGE_NAME} \\(([^)]+)-([^)-]+)\\) ")
  message(FATAL_ERROR "packaging/debian/changelog: no entry of ${CPACK_PACKAGE_NAME} with a Debian revision at its top")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/debian/changelog: the latest entry is for ${CMAKE_MATCH_1}, the program is ${PROJECT_VERSION}")
endif()
set(CPACK_DEBIAN_PACKAGE_RELEASE ${CMAKE_MATCH_2})
set(CPACK_PACKAGE_VENDOR "朔禾")
set(CPACK_PACKAGE_CONTACT "朔禾 <support@shuohe.example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "朔禾物品管理软件 — stock management of physical items")
set(CPACK_PACKAGE_DESCRIPTION "Keeps track of the physical items of an organisation in one or more storages:
stock documents, balances and ledger, queries, statistics, reports, printed
documents and item labels. Its texts are Chinese. The data is kept in an SQLite
file, or on a PostgreSQL server shared by several desks. article-web serves
read-only pages of the server's items for phones (a systemd unit, not enabled).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.shuohe.example.com/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, libqt6sql6-psql, qt6-translations-l10n, fonts-noto-cjk")
# The copyright (machine-readable format) and the changelog where Debian looks for them.
find_program(GZIP gzip REQUIRED)
set(package_doc_folder ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})
set(changelog ${CMAKE_BINARY_DIR}/changelog.Debian)
configure_file(${debian_folder}/changelog ${changelog} COPYONLY)
add_custom_command(OUTPUT ${changelog}.gz
  COMMAND ${GZIP} -9nkf ${changelog}
  DEPENDS ${changelog}
  COMMENT "Compressing the Debian changelog")
add_custom_target(article_debian_changelog ALL DEPENDS ${changelog}.gz)
install(FILES ${debian_folder}/copyright ${changelog}.gz DESTINATION ${package_doc_folder})
# The lintian tags the package keeps on purpose, each with its reason.
install(FILES ${debian_folder}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME ${CPACK_PACKAGE_NAME})
include(CPack)
