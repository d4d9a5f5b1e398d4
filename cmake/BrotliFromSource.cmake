# Brotli decoder and encoder built from their C sources, for toolchains without a system copy
# (the Windows cross-build). RW2_BROTLI_SOURCE is the folder that holds common/, dec/, enc/
# and include/.
if(NOT EXISTS ${RW2_BROTLI_SOURCE}/include/brotli/decode.h)
  message(FATAL_ERROR "no Brotli sources in RW2_BROTLI_SOURCE=${RW2_BROTLI_SOURCE}")
endif()
file(GLOB RW2_BROTLI_COMMON ${RW2_BROTLI_SOURCE}/common/*.c)
file(GLOB RW2_BROTLI_DEC ${RW2_BROTLI_SOURCE}/dec/*.c)
file(GLOB RW2_BROTLI_ENC ${RW2_BROTLI_SOURCE}/enc/*.c)
add_library(rw2_brotlicommon STATIC ${RW2_BROTLI_COMMON})
target_include_directories(rw2_brotlicommon SYSTEM PUBLIC ${RW2_BROTLI_SOURCE}/include)
add_library(rw2_brotlidec STATIC ${RW2_BROTLI_DEC})
target_link_libraries(rw2_brotlidec PUBLIC rw2_brotlicommon)
add_library(rw2_brotlienc STATIC ${RW2_BROTLI_ENC})
target_link_libraries(rw2_brotlienc PUBLIC rw2_brotlicommon)
