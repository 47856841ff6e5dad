# `make package`: a Debian package of what `cmake --install` installs, under /usr. The
# libraries the executables link come from dpkg-shlibdeps; what they load at run time
# is named here: the SQL drivers of both editions, Qt's Chinese texts and a Chinese font.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME shuohe-article)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "朔禾")
set(CPACK_PACKAGE_CONTACT "朔禾 <support@shuohe.example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "朔禾物品管理软件 — stock management of physical items")
set(CPACK_PACKAGE_DESCRIPTION "Keeps track of the physical items of an organisation in one or more storages:
stock documents, balances and ledger, queries, statistics, reports, printed
documents and item labels. Its texts are Chinese. The data is kept in an SQLite
file, or on a PostgreSQL server shared by several desks.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.shuohe.example.com/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, libqt6sql6-psql, qt6-translations-l10n, fonts-noto-cjk")
include(CPack)
