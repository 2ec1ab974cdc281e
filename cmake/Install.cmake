# `cmake --install build --prefix P`: the game and its data tree go to P/share/pelmora2,
# P/bin/pelmora links to the binary there (the game finds its data beside its real path,
# so it runs from any folder), plus the desktop entry, the icon and the AppStream file.
# The installed folder is read-only for players: the game then writes to their own
# folders (see platform/user_folders.h).
include(GNUInstallDirs)
set(PELMORA_DATA_DEST ${CMAKE_INSTALL_DATADIR}/pelmora2)
install(TARGETS pelmora RUNTIME DESTINATION ${PELMORA_DATA_DEST})
foreach(dir Data Ini Level userlevel SoundFX Musix)
  install(DIRECTORY ${PELMORA_BIN_DIR}/${dir} DESTINATION ${PELMORA_DATA_DEST} OPTIONAL)
endforeach()
install(CODE "
  set(bindir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(MAKE_DIRECTORY \"\${bindir}\")
  file(REMOVE \"\${bindir}/pelmora\")
  file(CREATE_LINK \"../${PELMORA_DATA_DEST}/pelmora\" \"\${bindir}/pelmora\" SYMBOLIC)
")
install(FILES ${CMAKE_SOURCE_DIR}/dist/pelmora2.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/dist/io.pelmora.pelmora2.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PELMORA_BIN_DIR}/Data/pelmora2-icon.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps RENAME pelmora2.png OPTIONAL)
