# Every binary links the whole game with its debug info (about 1 GB of linker memory each): parallel links
# and heavy compiles are capped by the machine's memory, so a build with -j of all cores is never OOM-killed.
cmake_host_system_information(RESULT PANTERRA_MEM_MIB QUERY TOTAL_PHYSICAL_MEMORY)
math(EXPR PANTERRA_COMPILE_JOBS "${PANTERRA_MEM_MIB} / 2500")
math(EXPR PANTERRA_LINK_JOBS "${PANTERRA_MEM_MIB} / 8000")
if(PANTERRA_COMPILE_JOBS LESS 1)
  set(PANTERRA_COMPILE_JOBS 1)
endif()
if(PANTERRA_LINK_JOBS LESS 1)
  set(PANTERRA_LINK_JOBS 1)
endif()
set_property(GLOBAL PROPERTY JOB_POOLS panterra_compile=${PANTERRA_COMPILE_JOBS} panterra_link=${PANTERRA_LINK_JOBS})
set(CMAKE_JOB_POOL_COMPILE panterra_compile)
set(CMAKE_JOB_POOL_LINK panterra_link)
