# README.md as the page a Windows user opens with a double click: HTML in
# UTF-8, its pictures beside it as README.md names them.
#   cmake -DCMARK=... -DSOURCE=README.md -DTARGET=README.html -P ReadmeHtml.cmake
foreach(variable CMARK SOURCE TARGET)
  if(NOT ${variable})
    message(FATAL_ERROR "${variable} is not set")
  endif()
endforeach()

execute_process(COMMAND "${CMARK}" --to html "${SOURCE}"
  OUTPUT_VARIABLE body
  COMMAND_ERROR_IS_FATAL ANY)

# The page's title: the text of the first heading.
file(STRINGS "${SOURCE}" headings REGEX "^# ")
list(GET headings 0 title)
string(REGEX REPLACE "^# +" "" title "${title}")

set(page "<!DOCTYPE html>
<html lang=\"de\">
<head>
<meta charset=\"utf-8\">
<title>${title}</title>
<style>
body { font-family: sans-serif; max-width: 50em; margin: 1em auto; padding: 0 1em; line-height: 1.4; }
pre { background: #f4f4f4; padding: 0.5em; overflow-x: auto; }
img { max-width: 100%; }
</style>
</head>
<body>
${body}</body>
</html>
")
# CR LF, as the other text files of the release.
string(REPLACE "\n" "\r\n" page "${page}")
file(WRITE "${TARGET}" "${page}")
