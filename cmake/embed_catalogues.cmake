# SPDX-License-Identifier: MIT
# Writes OUT, a C++ source holding the compiled catalogues of LANGUAGES
# (MO_DIR/<language>/LC_MESSAGES/magcircuit.mo) as byte arrays, for the
# builds that have no gettext. Run with cmake -P.
set(arrays "")
set(entries "")
foreach(language IN LISTS LANGUAGES)
  file(READ ${MO_DIR}/${language}/LC_MESSAGES/magcircuit.mo hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n    " bytes "${bytes}")
  string(APPEND arrays "const std::uint8_t kCatalogue_${language}[] = {\n    ${bytes}};\n")
  string(APPEND entries "    {\"${language}\", kCatalogue_${language}},\n")
endforeach()
file(WRITE ${OUT}.tmp "// Generated from po/*.po at build time; do not edit.
#include \"messages/message_catalogue.h\"

namespace magcircuit {
namespace {

${arrays}
const BuiltInCatalogueBytes kCatalogues[] = {
${entries}};

}  // namespace

std::span<const BuiltInCatalogueBytes> builtInCatalogueBytes() { return kCatalogues; }

}  // namespace magcircuit
")
configure_file(${OUT}.tmp ${OUT} COPYONLY)
file(REMOVE ${OUT}.tmp)
