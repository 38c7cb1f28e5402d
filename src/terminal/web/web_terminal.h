// SPDX-License-Identifier: MIT
#pragma once
// The terminal of the browser page: the cells painted on a canvas, keys and
// clicks from the page's events, the beep through Web Audio. Every wait
// hands control back to the browser until an event comes.
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "screen/cells.h"
#include "screen/key.h"
#include "screen/terminal.h"
#include "terminal/tone_queue.h"
#include "terminal/web/screen_text.h"

namespace magcircuit {

class WebTerminal final : public Terminal {
 public:
  WebTerminal();
  ~WebTerminal() override;
  WebTerminal(const WebTerminal&) = delete;
  WebTerminal& operator=(const WebTerminal&) = delete;

  void present(const Screen& screen) override;
  void takeKeys(std::vector<Key>& out) override;
  void waitForInput() override;
  void beep() override;
  void pause(std::chrono::milliseconds duration) override;

  // A file the page offers to save, all UTF-8; the page knows each name's
  // media type, and saves no other names.
  struct Download {
    std::string fileName;  // "magcircuit.txt", "magcircuit.csv" or "magcircuit.html"
    std::string label;     // the button's text
    std::string contents;
  };
  // The work of a run as the page shows and keeps it.
  struct Work {
    std::string shown;  // the record to read and select; the last screen's when empty
    std::vector<Download> downloads;
    std::string charts;  // SVG markup shown under the record; none when empty
    // The numbers the charts are drawn from, kChartValuesPerRow a table row
    // (its number, Um of branches 1 to 3, their errors or NaN): the page
    // keeps these, never the markup, and has the charts drawn from them again.
    std::vector<float> chartValues;
  };
  static constexpr int kChartValuesPerRow = 7;
  static constexpr int kChartRowsAtMost = 8;
  // Draws the charts again from kept numbers, checked to be a table's.
  using ChartsFromValues = std::function<std::string(const std::vector<float>& values)>;
  void setChartsFromValues(ChartsFromValues charts) { chartsFromValues_ = std::move(charts); }
  std::string chartsFromValues(const std::vector<float>& values) const {
    return chartsFromValues_ ? chartsFromValues_(values) : std::string();
  }
  // After every change of the run's work: the page keeps it in its local
  // storage, and while a calculation is in progress it asks before the
  // page is left.
  void keepWork(const Work& work, bool inProgress);
  // Shows the end page with the work and waits until the user starts again.
  void endOfRun(const Work& work);
  // The work again with the name typed on the end page as who did it ("" for
  // none), or nothing for a name that is refused.
  using StudentNamed = std::function<std::optional<Work>(const std::string& name)>;
  void setStudentNamed(StudentNamed named) { studentNamed_ = std::move(named); }
  // From the page's field: the end page's files made anew with the name;
  // false, and the files as they were, when the name is refused.
  bool nameStudent(const std::string& name);

  // The box of the window that lies on top of the screen, if one is open:
  // its text is the page's text of the screen then.
  using TopWindow = std::function<std::optional<CellBox>()>;
  void setTopWindow(TopWindow topWindow) { topWindow_ = std::move(topWindow); }

  // What a screen reader is told beyond the screen's text: which value the
  // entry field takes, the open menu with its selected item, and the last
  // completed table row with its values. The program's main knows them.
  struct Spoken {
    std::string field;  // "ветвь 2, поток Ф, строка 3"; empty outside an entry
    std::vector<std::string> menu;  // the open menu's title, then its items; empty when none
    int menuSelected = 0;           // the selected item, from 1
    std::string row;                // the last completed row with its values
  };
  using Speaker = std::function<Spoken()>;
  void setSpeaker(Speaker speaker) { speaker_ = std::move(speaker); }

  // From the page's event handlers.
  void pushKey(const Key& key) { keys_.push_back(key); }
  const Screen& shown() const { return shown_; }

 private:
  // Tells the page the screen's texts: the status line, the entry field, a window.
  void describe(const Screen& screen) const;
  void sendWork(const Work& work) const;

  // The frame and the frame in the blink's hidden half. Every frame paints
  // all their pixels, so they are not zeroed first (1.1 MB each, which
  // would hold up the page's first frame).
  std::unique_ptr<std::uint32_t[]> visible_;
  std::unique_ptr<std::uint32_t[]> hidden_;
  Screen shown_{};
  bool painted_ = false;
  std::deque<Key> keys_;
  ToneQueue tones_;
  TopWindow topWindow_;
  Speaker speaker_;
  ChartsFromValues chartsFromValues_;
  StudentNamed studentNamed_;
};

}  // namespace magcircuit
