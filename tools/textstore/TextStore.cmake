# The text store (About and help texts, two web addresses) is enciphered at build
# time: a host program, built once, turns res/texts into one table source per
# board size, which joins that size's build identity.

set(ULMAR_PROJECT_PAGE "README.md" CACHE STRING
    "Address opened by Help > Web Page (a relative file name is found beside the program)")
set(ULMAR_SERVER_PAGE "README.md" CACHE STRING
    "Address opened by Help > Game Server (a relative file name is found beside the program)")
set(ULMAR_TEXTSTORE_SEED 18 CACHE STRING "Seed of the text store's entry keys (fixed: builds are reproducible)")

add_executable(ulmar_textstore_gen
  ${PROJECT_SOURCE_DIR}/tools/textstore/textstore_gen.cpp
  ${PROJECT_SOURCE_DIR}/src/foundation/blowfish.cpp
  ${PROJECT_SOURCE_DIR}/src/foundation/md5.cpp
  ${PROJECT_SOURCE_DIR}/src/foundation/text_store.cpp
  ${PROJECT_SOURCE_DIR}/src/foundation/text_store_builder.cpp)
target_include_directories(ulmar_textstore_gen PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(ulmar_textstore_gen PRIVATE PkgConfig::NETTLE)

# The default page is the README beside the program.
configure_file(${PROJECT_SOURCE_DIR}/README.md ${CMAKE_CURRENT_BINARY_DIR}/README.md COPYONLY)

function(ulmar_text_store size)
  file(GLOB texts CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/res/texts/*)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/textstore)
  set(tables ${dir}/text_store_tables${size}.cpp)
  set(plain ${dir}/text_store_plain${size}.txt)
  add_custom_command(OUTPUT ${tables} ${plain}
    COMMAND ulmar_textstore_gen --build-name Ulmar${size} --version ${PROJECT_VERSION_MAJOR}
            --project-page "${ULMAR_PROJECT_PAGE}" --server-page "${ULMAR_SERVER_PAGE}"
            --seed ${ULMAR_TEXTSTORE_SEED} --texts ${PROJECT_SOURCE_DIR}/res/texts
            --out ${tables} --plain ${plain}
    DEPENDS ulmar_textstore_gen ${texts}
    COMMENT "Enciphering the text store of Ulmar${size}"
    VERBATIM)
  target_sources(ulmar_identity${size} PRIVATE ${tables})
  target_include_directories(ulmar_identity${size} PRIVATE ${PROJECT_SOURCE_DIR}/src)
endfunction()
