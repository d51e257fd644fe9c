# The JSON library's header without its two string-literal operators ("..."_json, "..."_json_pointer).
# Their bodies name the parser of the library's default document type, which the code never uses (it uses
# the ordered one); the compiler instantiates that whole parser at the end of every source that sees the
# header, whether or not a literal is used: about 0.8 s of CPU per source, every source, since the header is
# precompiled. The copy differs from the library's header only by those lines and takes its place on the
# include path; if the header's text is not the one expected, the library's own header is used unchanged.
#
# panterra_json_header(<out-var>): sets <out-var> to the folder to put first on the include path, or to ""
# when the library's header is used as it is.
function(panterra_json_header out)
  get_target_property(dirs nlohmann_json::nlohmann_json INTERFACE_INCLUDE_DIRECTORIES)
  find_file(PANTERRA_JSON_HPP nlohmann/json.hpp HINTS ${dirs} NO_CACHE)
  set(${out} "" PARENT_SCOPE)
  if(NOT PANTERRA_JSON_HPP)
    return()
  endif()
  file(READ ${PANTERRA_JSON_HPP} text)
  set(literals_begin "inline namespace literals\n{\ninline namespace json_literals\n{\n")
  set(literals_end "}  // namespace json_literals\n}  // namespace literals\n")
  set(global_using "#if JSON_USE_GLOBAL_UDLS\n    using nlohmann::literals::json_literals::operator \"\" _json;")
  string(FIND "${text}" "${literals_begin}" begin)
  string(FIND "${text}" "${literals_end}" end)
  string(FIND "${text}" "${global_using}" using_at)
  if(begin LESS 0 OR end LESS begin OR using_at LESS end)
    message(STATUS "JSON library header: literal operators not where expected; using ${PANTERRA_JSON_HPP} as it is")
    return()
  endif()
  string(LENGTH "${literals_end}" end_length)
  math(EXPR after "${end} + ${end_length}")
  string(SUBSTRING "${text}" 0 ${begin} head)
  string(SUBSTRING "${text}" ${after} -1 tail)
  # The global using-declarations name the operators removed; they go too.
  string(REPLACE "#if JSON_USE_GLOBAL_UDLS\n" "#if 0 // literal operators left out\n" tail "${tail}")
  set(dir ${CMAKE_BINARY_DIR}/json-header)
  file(MAKE_DIRECTORY ${dir}/nlohmann)
  # Replaced only when it changes, so a reconfigure does not rebuild everything.
  file(WRITE ${dir}/json.hpp.new "${head}${tail}")
  file(COPY_FILE ${dir}/json.hpp.new ${dir}/nlohmann/json.hpp ONLY_IF_DIFFERENT)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PANTERRA_JSON_HPP})
  set(${out} ${dir} PARENT_SCOPE)
endfunction()
