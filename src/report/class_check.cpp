// SPDX-License-Identifier: MIT
#include "report/class_check.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <variant>

#include "messages/messages.h"
#include "report/class_check_lines.h"
#include "report/file_replace.h"
#include "report/report_target.h"
#include "report/shown_name.h"
#include "report/utf8_paths.h"

namespace magcircuit {
namespace {

namespace fs = std::filesystem;

bool takenFromAFolder(const fs::directory_entry& entry) {
  std::error_code error;
  if (!entry.is_regular_file(error)) return false;
  const std::string name = nameOfPath(entry.path().filename());
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.ends_with(".csv") || namesAnHtmlReport(lower);
}

// A folder's tables and reports, by name; none when it holds none or
// cannot be listed.
std::vector<std::string> filesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(pathOfName(folder), error), end; !error && it != end;
       it.increment(error)) {
    if (!takenFromAFolder(*it)) continue;
    // Named as the folder was, so the lines read as the user wrote it.
    const bool separated = folder.ends_with('/') || folder.ends_with('\\');
    names.push_back(folder + (separated ? "" : "/") + nameOfPath(it->path().filename()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool writeAll(std::FILE* stream, std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
         std::fflush(stream) == 0;
}

// Why the summary cannot be written where it is named: none when it can.
std::optional<std::string> summaryRefusal(const std::string& name,
                                          const std::vector<std::string>& checked,
                                          ReportTarget& target) {
  std::variant<ReportTarget, std::string> examined = examineReportName(name);
  if (const std::string* reason = std::get_if<std::string>(&examined)) return *reason;
  target = std::get<ReportTarget>(examined);
  if (target.existing) {
    for (const std::string& file : checked) {
      if (identityOf(file) == target.existing) {
        return fill(tr("it is '%s', one of the files to check"), nameInQuotes(file));
      }
    }
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::string> filesToCheck(const std::vector<std::string>& paths) {
  std::vector<std::string> files;
  for (const std::string& path : paths) {
    std::error_code error;
    const std::vector<std::string> inside =
        fs::is_directory(pathOfName(path), error) ? filesIn(path) : std::vector<std::string>{};
    if (inside.empty()) {
      files.push_back(path);
    } else {
      files.insert(files.end(), inside.begin(), inside.end());
    }
  }
  return files;
}

ClassAnswer answerForFiles(const std::vector<CheckedFile>& files, const ClassVariants* variants) {
  ClassAnswer answer;
  std::vector<CalculationFacts> all;
  for (const CheckedFile& file : files) {
    answer.status = std::max(answer.status, file.status());
    // The file's texts in the reason with their control characters escaped.
    if (file.refusal) answer.err += "magcircuit: " + shownText(*file.refusal) + "\n";
    for (CalculationFacts& facts : factsOf(file, variants)) {
      if (facts.variant && !facts.variant->passes()) answer.status = std::max(answer.status, 1);
      answer.out += calculationLine(facts) + "\n";
      all.push_back(std::move(facts));
    }
  }
  if (files.size() > 1) {
    answer.out += summaryLine(files, all) + "\n";
    for (const std::string& line : sameReadingsLines(files)) answer.out += line + "\n";
  }
  return answer;
}

int answerClassCheck(const std::vector<std::string>& paths, const std::string& summaryPath,
                     const VariantChoice& variants, std::FILE* out, std::FILE* err) {
  std::variant<std::optional<ClassVariants>, std::string> loaded = loadClassVariants(variants);
  if (const std::string* refusal = std::get_if<std::string>(&loaded)) {
    writeAll(err, "magcircuit: " + *refusal + "\n");
    return 2;
  }
  const std::optional<ClassVariants>& given = std::get<std::optional<ClassVariants>>(loaded);
  const ClassVariants* against = given ? &*given : nullptr;
  const std::vector<std::string> names = filesToCheck(paths);
  ReportTarget target;
  if (!summaryPath.empty()) {
    if (const std::optional<std::string> reason = summaryRefusal(summaryPath, names, target)) {
      writeAll(err, "magcircuit: " +
                        fillTwo(tr("cannot create the summary '%s': %s"), nameInQuotes(summaryPath),
                                *reason) +
                        "\n");
      return 2;
    }
  }
  std::vector<CheckedFile> files;
  for (const std::string& name : names) files.push_back(checkFile(name));
  ClassAnswer answer = answerForFiles(files, against);
  if (!summaryPath.empty()) {
    std::vector<CalculationFacts> all;
    for (const CheckedFile& file : files) {
      for (CalculationFacts& facts : factsOf(file, against)) all.push_back(std::move(facts));
    }
    if (const std::optional<std::string> failure =
            replaceFile(target.path, summaryCsv(all), target.mode)) {
      answer.err +=
          "magcircuit: " +
          fillTwo(tr("cannot write the summary '%s': %s"), nameInQuotes(summaryPath), *failure) +
          "\n";
      answer.status = 2;
    }
  }
  writeAll(out, answer.out);
  writeAll(err, answer.err);
  return answer.status;
}

}  // namespace magcircuit
