# Run by cmake --install: writes the desktop entry with the installed binary's full path, so the
# entry starts the game even where the prefix's bin folder is not on PATH.
set(exec "${CMAKE_INSTALL_PREFIX}/${DULCINO_BINDIR}/dulcino")
if(exec MATCHES "[][ \t\"'\\\\<>~|&;$*?#()`]")
  # A path with characters the entry's format reserves goes in double quotes, with \ " ` $ escaped.
  string(REPLACE "\\" "\\\\" exec "${exec}")
  foreach(c "\"" "`" "$")
    string(REPLACE "${c}" "\\${c}" exec "${exec}")
  endforeach()
  set(exec "\"${exec}\"")
  # The value itself is a string whose backslashes are escaped once more.
  string(REPLACE "\\" "\\\\" exec "${exec}")
endif()
string(REPLACE "%" "%%" exec "${exec}")
set(DULCINO_EXEC "${exec}")
configure_file("${DULCINO_DESKTOP_IN}" "${DULCINO_DESKTOP_OUT}" @ONLY)
