# Fails the build when a file reaches past its layer: only platform/ may include the
# third-party headers, and each layer includes only itself and the layers below it.
# Run as a script: cmake -DROOT=<source dir> -P check_layers.cmake
set(game_order core scores level creatures render bonus cutscene flow)
set(third_party "SDL|epoxy/|GL/|GLES|EGL/|AL/|curl/|openssl/|vorbis/|ogg/|ft2build|freetype|png\\.h|zlib\\.h|stb|jpeglib")
# The platform headers game code may include, each where it may: the file system and the
# clock everywhere, and the HTTP client of the online score list where the list lives
# (its state and its form); the window, its events and the frame loop, sound devices, the display
# the allocator settings and the choice of the player's folders only in the session and start-up (game/flow, game/main.cpp);
# a sound device also in the game's sound table. Everything else the game needs from the
# platform reaches it through the engine.
set(platform_for_game "file_system\\.h|clock\\.h|http_client\\.h")
set(platform_for_session "window\\.h|window_event\\.h|event_injection\\.h|display\\.h|frame_loop\\.h|memory\\.h|audio_device\\.h|user_folders\\.h")
set(errors "")

file(GLOB_RECURSE files RELATIVE ${ROOT}
  ${ROOT}/engine/*.h ${ROOT}/engine/*.cpp ${ROOT}/sound/*.h ${ROOT}/sound/*.cpp
  ${ROOT}/game/*.h ${ROOT}/game/*.cpp ${ROOT}/platform/*.h ${ROOT}/platform/*.cpp)

foreach(f ${files})
  file(STRINGS ${ROOT}/${f} includes REGEX "^[ \t]*#[ \t]*include")
  string(REGEX MATCH "^[a-z]+" top ${f})
  set(rank -1)
  if(top STREQUAL "game")
    string(REGEX MATCH "^game/([a-z]+)/" m ${f})
    if(m)
      list(FIND game_order ${CMAKE_MATCH_1} rank)
    else()
      set(rank 99)  # the program's entry point sits above every game folder
    endif()
  endif()
  foreach(line ${includes})
    if(NOT top STREQUAL "platform" AND line MATCHES "[<\"](${third_party})")
      string(APPEND errors "${f}: third-party header outside platform/: ${line}\n")
    endif()
    # A path that climbs would hide the folder it reaches from the checks below.
    if(line MATCHES "\"[^\"]*\\.\\.")
      string(APPEND errors "${f}: relative include (name the path from the source root): ${line}\n")
    endif()
    if(top STREQUAL "game" AND line MATCHES "\"platform/([^\"]+)\"")
      set(header ${CMAKE_MATCH_1})
      set(session OFF)
      if(f MATCHES "^game/flow/" OR f STREQUAL "game/main.cpp" OR
         (f STREQUAL "game/core/sound_effects.cpp" AND header STREQUAL "audio_device.h"))
        set(session ON)
      endif()
      if(NOT header MATCHES "^(${platform_for_game})$" AND NOT (session AND header MATCHES "^(${platform_for_session})$"))
        string(APPEND errors "${f}: platform header the game may not include here (use the engine): ${line}\n")
      endif()
    endif()
    if(line MATCHES "\"(platform|engine|sound|game)/")
      set(to ${CMAKE_MATCH_1})
      set(bad OFF)
      if(top STREQUAL "platform" AND NOT to STREQUAL "platform")
        set(bad ON)
      elseif(top STREQUAL "engine" AND (to STREQUAL "sound" OR to STREQUAL "game"))
        set(bad ON)
      elseif(top STREQUAL "sound" AND to STREQUAL "game")
        set(bad ON)
      elseif(top STREQUAL "game" AND to STREQUAL "game")
        if(line MATCHES "\"game/([a-z_]+)/")
          list(FIND game_order ${CMAKE_MATCH_1} torank)
          if(torank GREATER rank)
            set(bad ON)
          endif()
        endif()
      endif()
      if(bad)
        string(APPEND errors "${f}: reaches a higher layer: ${line}\n")
      endif()
    endif()
  endforeach()
endforeach()

if(errors)
  message(FATAL_ERROR "Layer check failed (order: platform < engine < sound < game/{${game_order}}):\n${errors}")
endif()
