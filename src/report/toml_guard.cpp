// SPDX-License-Identifier: MIT
#include "report/toml_guard.h"

#include <cstdio>
#include <optional>

#include "report/text_encoding.h"

namespace magcircuit {
namespace {

enum class Context { Plain, Comment, Basic, Literal, MultiBasic, MultiLiteral };

struct Opening {
  std::string_view mark;  // as written
  Context context;
};

// Longest first: '"""' opens a multi-line string, not an empty one.
constexpr Opening kOpenings[] = {{"\"\"\"", Context::MultiBasic},
                                 {"'''", Context::MultiLiteral},
                                 {"\"", Context::Basic},
                                 {"'", Context::Literal},
                                 {"#", Context::Comment}};

// What a literal string's marks become: the same string with escapes.
std::string_view basicMark(Context context) {
  return context == Context::MultiLiteral ? "\"\"\"" : "\"";
}

char32_t decoded(std::string_view sequence) {
  static constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t cp = static_cast<unsigned char>(sequence[0]) & kLeadBits[sequence.size()];
  for (std::size_t k = 1; k < sequence.size(); ++k) {
    cp = (cp << 6) | (static_cast<unsigned char>(sequence[k]) & 0x3F);
  }
  return cp;
}

std::string escaped(char32_t cp) {
  char text[16];
  if (cp > 0xFFFF) {
    std::snprintf(text, sizeof text, "\\U%08X", static_cast<unsigned>(cp));
  } else {
    std::snprintf(text, sizeof text, "\\u%04X", static_cast<unsigned>(cp));
  }
  return text;
}

class Rewriter {
 public:
  explicit Rewriter(std::string_view text) : text_(text) {}

  std::variant<std::string, int> run() {
    while (at_ < text_.size()) {
      if (!step()) return line_;
    }
    return std::move(out_);
  }

 private:
  // One character or mark; false at a byte that cannot be taken.
  bool step() {
    const std::string_view rest = text_.substr(at_);
    const std::size_t length = utf8SequenceLength(rest);
    if (length == 0) return false;
    if (length > 1) return foreign(rest.substr(0, length));
    if (context_ == Context::Plain) return plain(rest);
    if (escapes() && rest[0] == '\\' && rest.size() > 1 && rest[1] != '\n') {
      copy(rest.substr(0, 2));
      return true;
    }
    if (const std::optional<std::string_view> mark = closingMark(rest)) {
      // A line break ends a comment, and leaves a one-line string open,
      // which the reader then refuses on that line.
      const bool lineBreak = *mark == "\n";
      out_ += isLiteral() && !lineBreak ? basicMark(context_) : *mark;
      if (lineBreak) ++line_;
      at_ += mark->size();
      context_ = Context::Plain;
      return true;
    }
    // A literal string's backslash and quote are escaped in the basic one.
    if (isLiteral() && (rest[0] == '\\' || rest[0] == '"')) out_ += '\\';
    copy(rest.substr(0, 1));
    return true;
  }

  bool plain(std::string_view rest) {
    for (const Opening& opening : kOpenings) {
      if (!rest.starts_with(opening.mark)) continue;
      context_ = opening.context;
      out_ += isLiteral() ? basicMark(context_) : opening.mark;
      at_ += opening.mark.size();
      return true;
    }
    copy(rest.substr(0, 1));
    return true;
  }

  // A character beyond ASCII: an escape in a string, nothing in a comment.
  bool foreign(std::string_view sequence) {
    if (context_ == Context::Plain) return false;
    if (context_ != Context::Comment) out_ += escaped(decoded(sequence));
    at_ += sequence.size();
    return true;
  }

  std::optional<std::string_view> closingMark(std::string_view rest) const {
    switch (context_) {
      case Context::Comment:
        return rest[0] == '\n' ? std::optional<std::string_view>("\n") : std::nullopt;
      case Context::Basic:
      case Context::Literal:
        if (rest[0] == '\n') return rest.substr(0, 1);
        return rest[0] == (context_ == Context::Basic ? '"' : '\'')
                   ? std::optional<std::string_view>(rest.substr(0, 1))
                   : std::nullopt;
      case Context::MultiBasic:
        return rest.starts_with("\"\"\"") ? std::optional<std::string_view>("\"\"\"")
                                          : std::nullopt;
      case Context::MultiLiteral:
        return rest.starts_with("'''") ? std::optional<std::string_view>("'''") : std::nullopt;
      case Context::Plain:
        break;
    }
    return std::nullopt;
  }

  void copy(std::string_view part) {
    for (char c : part) {
      if (c == '\n') ++line_;
    }
    out_ += part;
    at_ += part.size();
  }

  bool escapes() const { return context_ == Context::Basic || context_ == Context::MultiBasic; }
  bool isLiteral() const {
    return context_ == Context::Literal || context_ == Context::MultiLiteral;
  }

  std::string_view text_;
  std::size_t at_ = 0;
  int line_ = 1;
  Context context_ = Context::Plain;
  std::string out_;
};

}  // namespace

std::variant<std::string, int> asciiToml(std::string_view text) {
  return Rewriter(text).run();
}

}  // namespace magcircuit
