# Reads the module definition file (NAME, DESCRIPTION, EXPORTS) and writes a
# source file that gives them to the platform: the description for --version
# and the export names that GetProcAddress may find.
function(talmir_module_def def_file out_file)
  file(STRINGS ${def_file} lines ENCODING UTF-8)
  set(name "")
  set(description "")
  set(exports "")
  set(in_exports FALSE)
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line STREQUAL "" OR line MATCHES "^;")
      continue()
    endif()
    if(line MATCHES "^NAME[ \t]+([A-Za-z0-9_]+)")
      set(name ${CMAKE_MATCH_1})
      set(in_exports FALSE)
    elseif(line MATCHES "^DESCRIPTION[ \t]+'([^']*)'")
      set(description "${CMAKE_MATCH_1}")
      set(in_exports FALSE)
    elseif(line MATCHES "^EXPORTS")
      set(in_exports TRUE)
    elseif(line MATCHES "^(CODE|DATA|HEAPSIZE|STACKSIZE|EXETYPE|STUB|SEGMENTS|IMPORTS)")
      set(in_exports FALSE)
    elseif(in_exports AND line MATCHES "^([A-Za-z_][A-Za-z0-9_]*)")
      list(APPEND exports ${CMAKE_MATCH_1})
    endif()
  endforeach()
  if(name STREQUAL "" OR description STREQUAL "")
    message(FATAL_ERROR "${def_file}: NAME and DESCRIPTION are required")
  endif()
  set(export_rows "")
  foreach(e IN LISTS exports)
    string(APPEND export_rows "    \"${e}\",\n")
  endforeach()
  file(WRITE ${out_file}.tmp
"// Generated from the module definition file; do not edit.
#include <span>
#include <string_view>

namespace platform::kernel {
namespace {
constexpr std::string_view kExports[] = {
${export_rows}    \"\",
};
}  // namespace
std::string_view moduleName() { return \"${name}\"; }
std::string_view moduleDescription() { return \"${description}\"; }
std::string_view moduleVersion() { return TALMIR_VERSION; }
std::span<const std::string_view> moduleExports() { return {kExports, std::size(kExports) - 1}; }
}  // namespace platform::kernel
")
  file(COPY_FILE ${out_file}.tmp ${out_file} ONLY_IF_DIFFERENT)
endfunction()
