// SPDX-License-Identifier: MIT
#include "report/variant_file.h"

#include <toml++/toml.h>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "entry/field_fit.h"
#include "messages/messages.h"
#include "report/toml_guard.h"

namespace magcircuit {
namespace {

// Both go into a statement line of 80 columns with its words.
constexpr std::size_t kLongestId = 16;
constexpr std::size_t kLongestTitle = 50;  // characters
constexpr std::size_t kMostPoints = 200;
// Um of a point: no more than any circuit the field can describe needs, and
// points far enough apart for a slope between them.
constexpr double kLargestCurveVoltage = 1e6;
constexpr double kSmallestCurveStep = 1e-3;
constexpr double kLargestTolerance = 50;
// The student types Rm0 divided by this.
constexpr double kGapScale = 100000;
// Half of the smallest tolerance of a reading (0.5 % of the largest flux).
constexpr double kTypingShare = 0.0025;

// A refusal, thrown inside the reader and caught once at its top.
struct Refused {
  int line;
  std::string reason;
};

int lineOf(const toml::node& node) {
  return static_cast<int>(node.source().begin.line);
}

[[noreturn]] void refuse(int line, std::string reason) {
  throw Refused{line, std::move(reason)};
}

[[noreturn]] void refuse(const toml::node& node, std::string reason) {
  refuse(lineOf(node), std::move(reason));
}

// Only the keys a variant has: a misspelt key would otherwise be a value
// silently left out.
void refuseUnknownKeys(const toml::table& table, std::initializer_list<std::string_view> known) {
  for (const auto& [key, node] : table) {
    if (std::find(known.begin(), known.end(), key.str()) == known.end()) {
      refuse(node, fill(tr("unknown key \"%s\""), key.str()));
    }
  }
}

const toml::node& required(const toml::table& table, std::string_view key, int line) {
  const toml::node* node = table.get(key);
  if (node == nullptr) refuse(line, fill(tr("the key \"%s\" is missing"), key));
  return *node;
}

double numberOf(const toml::node& node, std::string_view key) {
  const std::optional<double> value = node.value<double>();
  if (!value || (!node.is_integer() && !node.is_floating_point())) {
    refuse(node, fill(tr("\"%s\" is not a number"), key));
  }
  if (!std::isfinite(*value)) refuse(node, fill(tr("\"%s\" is not a finite number"), key));
  return *value;
}

std::string textOf(const toml::node& node, std::string_view key) {
  const toml::value<std::string>* text = node.as_string();
  if (text == nullptr) refuse(node, fill(tr("\"%s\" is not a text"), key));
  return text->get();
}

std::string identifierOf(const toml::node& node) {
  std::string id = textOf(node, "id");
  const bool plain = std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
  });
  if (id.empty() || id.size() > kLongestId || !plain) {
    refuse(node, tr("\"id\" must be 1 to 16 Latin letters, digits and \"-\""));
  }
  return id;
}

std::string titleOf(const toml::node& node) {
  std::string title = textOf(node, "title");
  const bool control = std::any_of(title.begin(), title.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  });
  const auto characters = std::count_if(title.begin(), title.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  });
  if (title.empty() || static_cast<std::size_t>(characters) > kLongestTitle || control) {
    refuse(node, tr("\"title\" must be one line of at most 50 characters"));
  }
  return title;
}

double toleranceOf(const toml::table& variant) {
  const toml::node* node = variant.get("tolerance_percent");
  if (node == nullptr) return kDefaultTolerancePercent;
  const double tolerance = numberOf(*node, "tolerance_percent");
  if (tolerance <= 0 || tolerance > kLargestTolerance) {
    refuse(*node, tr("\"tolerance_percent\" must be above 0 and at most 50"));
  }
  return tolerance;
}

// A value the student types as it stands: the field must hold it exactly.
void refuseUntypable(const toml::node& node, std::string_view key, double typed) {
  const float value = static_cast<float>(typed);
  if (!std::isfinite(value) || static_cast<double>(value) != typed || !exactFieldText(value)) {
    refuse(node, fill(tr("\"%s\" cannot be typed into the five-character entry field"), key));
  }
}

CurvePoint pointOf(const toml::node& node) {
  const toml::array* pair = node.as_array();
  if (pair == nullptr || pair->size() != 2) {
    refuse(node, tr("a point of \"curve\" is not a pair [Um, flux]"));
  }
  return {numberOf(*pair->get(0), "curve"), numberOf(*pair->get(1), "curve")};
}

// A reading typed as closely as the field allows is never off the curve for
// the field's sake alone: rounding to the field may move a flux by at most
// half of the smallest tolerance of the readings' check.
bool typableAlongCurve(double flux, double largestFlux) {
  const std::optional<float> typed = nearestFieldValue(-flux);
  return typed && std::fabs(*typed + flux) <= kTypingShare * largestFlux;
}

// The points start at the origin and rise in both coordinates; every flux
// of the curve, on either side, can be typed.
std::vector<CurvePoint> curveOf(const toml::node& node) {
  const toml::array* list = node.as_array();
  if (list == nullptr) refuse(node, tr("\"curve\" is not a list of points"));
  if (list->size() < 2 || list->size() > kMostPoints) {
    refuse(node, tr("\"curve\" must have 2 to 200 points"));
  }
  std::vector<CurvePoint> points;
  for (const toml::node& item : *list) {
    const CurvePoint point = pointOf(item);
    if (points.empty() && (point.voltage != 0 || point.flux != 0)) {
      refuse(item, tr("\"curve\" must begin at [0, 0]"));
    }
    if (!points.empty() &&
        (point.voltage <= points.back().voltage || point.flux <= points.back().flux)) {
      refuse(item, tr("the points of \"curve\" must increase in both Um and flux"));
    }
    if (!points.empty() && point.voltage - points.back().voltage < kSmallestCurveStep) {
      refuse(item, tr("the points of \"curve\" must be at least 0.001 A apart"));
    }
    if (point.voltage > kLargestCurveVoltage) {
      refuse(item, tr("an Um of \"curve\" is above 1000000 A"));
    }
    points.push_back(point);
  }
  for (std::size_t k = 0; k < points.size(); ++k) {
    if (!typableAlongCurve(points[k].flux, points.back().flux)) {
      refuse(*list->get(k),
             tr("a flux of \"curve\" cannot be typed into the five-character entry field"));
    }
  }
  return points;
}

BranchCircuit branchOf(const toml::table& branch, int line) {
  refuseUnknownKeys(branch, {"iw", "rm0", "curve"});
  const toml::node& iwNode = required(branch, "iw", line);
  const double iw = numberOf(iwNode, "iw");
  refuseUntypable(iwNode, "iw", iw);
  const toml::node& rm0Node = required(branch, "rm0", line);
  const double rm0 = numberOf(rm0Node, "rm0");
  if (rm0 < 0) refuse(rm0Node, tr("\"rm0\" must not be negative"));
  // The gap as the program takes it from the typed text must be the
  // variant's own to single precision.
  const float typedGap = static_cast<float>(rm0 / kGapScale);
  if (!exactFieldText(typedGap) || std::fabs(typedGap * kGapScale - rm0) > 1e-6 * rm0) {
    refuse(rm0Node, tr("\"rm0\" / 100000 cannot be typed into the five-character entry field"));
  }
  return BranchCircuit{iw, rm0, Characteristic(curveOf(required(branch, "curve", line)))};
}

std::array<BranchCircuit, 3> branchesOf(const toml::table& variant) {
  const toml::node& node = required(variant, "branch", 0);
  const toml::array* list = node.as_array();
  if (list == nullptr || !list->is_array_of_tables()) {
    refuse(node, tr("\"branch\" must be written as three [[branch]] tables"));
  }
  if (list->size() != 3) refuse(node, tr("a variant has exactly three [[branch]] tables"));
  const auto branch = [&](std::size_t k) {
    const toml::table& table = *list->get(k)->as_table();
    return branchOf(table, lineOf(table));
  };
  return {branch(0), branch(1), branch(2)};
}

Variant variantOf(const toml::table& variant) {
  refuseUnknownKeys(variant, {"id", "title", "tolerance_percent", "branch"});
  std::string id = identifierOf(required(variant, "id", 0));
  std::string title = titleOf(required(variant, "title", 0));
  const double tolerance = toleranceOf(variant);
  return Variant{std::move(id), std::move(title), tolerance, branchesOf(variant)};
}

}  // namespace

std::variant<Variant, VariantRefusal> readVariant(std::string_view text) {
  if (text.size() > kLargestVariantFile) {
    return VariantRefusal{0, tr("the file is larger than 64 KiB, too large for a variant")};
  }
  const std::variant<std::string, int> ascii = asciiToml(text);
  if (const int* line = std::get_if<int>(&ascii)) {
    return VariantRefusal{*line, tr("not TOML: no UTF-8, or a letter beyond ASCII outside quotes "
                                    "and comments")};
  }
  try {
    return variantOf(toml::parse(std::get<std::string>(ascii)));
  } catch (const toml::parse_error& error) {
    return VariantRefusal{static_cast<int>(error.source().begin.line),
                          fill(tr("not TOML: %s"), error.description())};
  } catch (const Refused& refused) {
    return VariantRefusal{refused.line, refused.reason};
  }
}

}  // namespace magcircuit
