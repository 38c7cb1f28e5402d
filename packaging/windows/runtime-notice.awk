# SPDX-License-Identifier: MIT
# Reads Debian's machine-readable copyright file of mingw-w64 and prints the
# notices of the parts magcircuit.exe links in statically, the C runtime
# (the files of the whole tree and of mingw-w64-crt) and the thread library
# (winpthreads, not its tests): their Files paragraphs and the full text of
# every licence they name.
BEGIN {
  RS = ""; FS = "\n"
  print "magcircuit.exe holds the C runtime and the thread library"
  print "(winpthreads) of MinGW-w64, linked in. Their copyright and licence"
  print "notices follow, as Debian's mingw-w64 packages give them.\n"
}
function field(paragraph, name,    lines, n, i) {
  n = split(paragraph, lines, "\n")
  for (i = 1; i <= n; i++)
    if (index(lines[i], name ": ") == 1) return substr(lines[i], length(name) + 3)
  return ""
}
{
  files = field($0, "Files")
  licence = field($0, "License")
  if (files != "") {
    if (files == "*" || files ~ /^mingw-w64-crt\// ||
        (files ~ /winpthreads\// && $0 !~ /tests_pthread/)) {
      picked[++count] = $0
      named[licence] = 1
      # A licence with its text in the paragraph needs no separate text.
      if (index($0, "License: " licence "\n ")) given[licence] = 1
    }
  } else if (licence != "" && $0 ~ /\n /) {
    text[licence] = $0
  }
}
END {
  for (i = 1; i <= count; i++) print picked[i] "\n"
  for (licence in named)
    if (!(licence in given) && licence in text) order[++n] = licence
  # The licences in a fixed order, so the notice is the same on every build.
  for (i = 1; i <= n; i++)
    for (j = i + 1; j <= n; j++)
      if (order[j] < order[i]) { t = order[i]; order[i] = order[j]; order[j] = t }
  for (i = 1; i <= n; i++) print text[order[i]] "\n"
}
