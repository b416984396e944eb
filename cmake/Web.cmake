# The browser build (emcmake cmake -S . -B build-web -DNINEFOLD_NATIVE_BUILD=build): the
# same game sources as the desktop, on the web backend in platform/web. Art and sounds come
# from a native build's asset pipeline (the rasteriser and synthesiser run on the host).
set(NINEFOLD_NATIVE_BUILD "${CMAKE_SOURCE_DIR}/build" CACHE PATH
    "native build folder whose assets/ holds the rasterised art and synthesised sounds")
get_filename_component(native_build "${NINEFOLD_NATIVE_BUILD}" ABSOLUTE BASE_DIR "${CMAKE_SOURCE_DIR}")
if(NOT EXISTS "${native_build}/assets/Texture")
  message(FATAL_ERROR "No generated assets in ${native_build}/assets: build the native target nf_assets first")
endif()
set(font_dir /usr/share/fonts/truetype/dejavu)
foreach(f DejaVuSans.ttf DejaVuSans-Bold.ttf)
  if(NOT EXISTS ${font_dir}/${f})
    message(FATAL_ERROR "Missing ${font_dir}/${f} (Debian package fonts-dejavu-core)")
  endif()
endforeach()

# Header-only libraries from the host, without the rest of /usr/include (its C library
# headers are not Emscripten's).
set(web_include ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${web_include})
foreach(lib nlohmann tweeny stb boost)
  if(NOT EXISTS /usr/include/${lib})
    message(FATAL_ERROR "Missing /usr/include/${lib} (see setup.sh --web)")
  endif()
  file(CREATE_LINK /usr/include/${lib} ${web_include}/${lib} SYMBOLIC)
endforeach()

nf_glob(web_sources platform/engine platform/services platform/web shell board rules levels jigsaw progress ui ads services)
list(FILTER web_sources EXCLUDE REGEX ".*/shell/main\\.cpp$")
# Desktop doors with no browser counterpart: the web build uses their fallbacks.
list(FILTER web_sources EXCLUDE REGEX ".*/platform/services/(DesktopLocalNotifications|HttpClient)\\.cpp$")
list(APPEND web_sources ${CMAKE_SOURCE_DIR}/platform/headless/InputScript.cpp
  ${CMAKE_SOURCE_DIR}/platform/headless/SceneDump.cpp)

add_executable(ninefold ${web_sources})
# Emscripten 3.1.6's optimiser crashes splitting one of the engine's coroutines at -O2.
set_source_files_properties(${CMAKE_SOURCE_DIR}/platform/engine/Routine.cpp PROPERTIES COMPILE_OPTIONS -O1)
# Levels, saves, ads and services compiled for size: 45 KiB less gzipped wasm. The screens and
# modes stay -O2 with the engine: at -Os they made the work per frame while dragging a third
# larger (docs/performance.md).
set(cold_sources ${web_sources})
list(FILTER cold_sources INCLUDE REGEX ".*/(ads|services|progress|levels|platform/services)/[^/]*\\.cpp$")
set_source_files_properties(${cold_sources} PROPERTIES COMPILE_OPTIONS -Os)
set_target_properties(ninefold PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/web)
target_include_directories(ninefold PRIVATE ${CMAKE_SOURCE_DIR} ${web_include})
target_compile_definitions(ninefold PRIVATE NF_DEFAULT_ASSET_ROOTS="/assets:/generated")
# Symmetric transfer between routines needs tail calls; a failed thread start is caught and
# the work done on the main thread, so exceptions are on.
set(web_flags -mtail-call -fexceptions)
target_compile_options(ninefold PRIVATE ${web_flags} -Wall -Wextra -Wno-unused-parameter -O2)
# Sounds travel as Ogg Vorbis (the browser decodes it): the music alone is 2 MB as WAV.
find_program(OGGENC oggenc REQUIRED)
file(GLOB wav_files ${native_build}/assets/Sound/*.wav)
set(ogg_files)
foreach(wav ${wav_files})
  get_filename_component(stem ${wav} NAME_WE)
  set(ogg ${CMAKE_BINARY_DIR}/sound/${stem}.ogg)
  add_custom_command(OUTPUT ${ogg} COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/sound
    COMMAND ${OGGENC} -Q -q 3 -o ${ogg} ${wav} DEPENDS ${wav} VERBATIM)
  list(APPEND ogg_files ${ogg})
endforeach()
add_custom_target(nf_web_sounds DEPENDS ${ogg_files})

# Only the glyphs of the six languages' texts, Latin-1, Latin Extended-A and common punctuation:
# the whole fonts are 1.4 MB, these a few dozen KB. stb_truetype reads no hinting; kerning stays
# (GPOS, which it prefers to the old table).
find_program(PYFTSUBSET pyftsubset REQUIRED)
set(terms ${CMAKE_SOURCE_DIR}/assets/Localization/Terms.json)
set(web_fonts)
foreach(f DejaVuSans DejaVuSans-Bold)
  set(out ${CMAKE_BINARY_DIR}/fonts/${f}.ttf)
  add_custom_command(OUTPUT ${out} COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fonts
    COMMAND ${PYFTSUBSET} ${font_dir}/${f}.ttf --unicodes=U+0020-007E,U+00A0-017F,U+2010-2027,U+2030-203A,U+20AC,U+2122,U+2190-2193
      --text-file=${terms} --no-hinting --drop-tables+=FFTM --output-file=${out}
    DEPENDS ${font_dir}/${f}.ttf ${terms} VERBATIM)
  list(APPEND web_fonts ${out})
endforeach()
add_custom_target(nf_web_fonts DEPENDS ${web_fonts})

# SHELL: keeps CMake from merging the repeated --preload-file flags into one.
set(preload
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/assets/art"
  "SHELL:--preload-file ${CMAKE_BINARY_DIR}/sound@/generated/Sound"
  "SHELL:--preload-file ${CMAKE_BINARY_DIR}/fonts@/fonts")
# Pictures travel with a palette (tools/web/squeeze-png.sh). The jigsaw pictures, most of the
# art, go into a second package the page fetches after its first frame (WebContentPacks).
find_program(PNGQUANT pngquant REQUIRED)
file(GLOB png_files ${native_build}/assets/Texture/*.png)
set(first_pngs)
set(jigsaw_pngs)
foreach(png ${png_files})
  get_filename_component(name ${png} NAME)
  if(name MATCHES "^jigsaw_img_c[0-9]+\\.png$")
    set(group jigsaw)
    set(mode gradients)  # the finished pictures
  elseif(name MATCHES "^jigsaw_img_[0-9]+\\.png$")
    set(group jigsaw)
    set(mode rows)  # the silhouettes: one vertical gradient
  else()
    set(group first)
    set(mode art)
  endif()
  set(out ${CMAKE_BINARY_DIR}/pictures/${group}/${name})
  add_custom_command(OUTPUT ${out} COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/pictures/${group}
    COMMAND ${CMAKE_SOURCE_DIR}/tools/web/squeeze-png.sh ${mode} ${png} ${out}
    DEPENDS ${png} ${CMAKE_SOURCE_DIR}/tools/web/squeeze-png.sh VERBATIM)
  list(APPEND ${group}_pngs ${out})
endforeach()
add_custom_target(nf_web_pictures DEPENDS ${first_pngs})
list(APPEND preload "SHELL:--preload-file ${CMAKE_BINARY_DIR}/pictures/first@/generated/Texture")

# The second package: the file packager's data file and its metadata (where each file goes),
# which the page's own loader reads; its generated loader script is not used.
set(pack ${CMAKE_BINARY_DIR}/web/ninefold-jigsaw)
add_custom_command(OUTPUT ${pack}.data ${pack}.json
  COMMAND ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py ${pack}.data
    --preload ${CMAKE_BINARY_DIR}/pictures/jigsaw@/generated/Texture
    --js-output=${CMAKE_BINARY_DIR}/ninefold-jigsaw.js --separate-metadata
  COMMAND ${CMAKE_COMMAND} -E rename ${CMAKE_BINARY_DIR}/ninefold-jigsaw.js.metadata ${pack}.json
  DEPENDS ${jigsaw_pngs} VERBATIM)
add_custom_target(nf_web_jigsaw_pack ALL DEPENDS ${pack}.data ${pack}.json)
file(GLOB generated_dirs LIST_DIRECTORIES true ${native_build}/assets/*)
foreach(dir ${generated_dirs})
  get_filename_component(name ${dir} NAME)
  if(IS_DIRECTORY ${dir} AND NOT name STREQUAL "Sound" AND NOT name STREQUAL "Texture")
    list(APPEND preload "SHELL:--preload-file ${dir}@/generated/${name}")
  endif()
endforeach()
target_link_options(ninefold PRIVATE ${web_flags} -O2
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sMINIFY_HTML=0 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,UTF8ToString -sFETCH=1 -lidbfs.js -lGL
  --shell-file ${CMAKE_SOURCE_DIR}/platform/web/shell.html ${preload})
add_dependencies(ninefold nf_web_sounds nf_web_pictures nf_web_fonts)
set_property(TARGET ninefold APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/shell.html)
