// SPDX-License-Identifier: MIT
#pragma once
// Text in an HTML page: what must be written as a character reference, and
// the text read back from the page's own references.
#include <string>
#include <string_view>

namespace magcircuit {

// `text` with <, >, & and " written as references, so it stays text inside
// an element or a quoted attribute.
std::string htmlEscaped(std::string_view text);

// The text of an element's content as the page gives it: the references
// htmlEscaped writes, &#39; and numeric ones read back; tags left as they are.
std::string htmlUnescaped(std::string_view html);

}  // namespace magcircuit
