// SPDX-License-Identifier: MIT
#pragma once
// The text of the cells as the user reads it: for copying and saving, and
// for the page's text view that screen readers read.
#include <optional>
#include <string>
#include <string_view>

#include "screen/cells.h"

namespace magcircuit {

// The 25 rows in UTF-8; spaces at the ends of rows and empty rows above and
// below the text are left out.
std::string screenText(const Screen& screen);

// A line of code page 866 text as it is to be read aloud, in UTF-8: the
// marker ▄ left out and letter-spaced words ("В В О Д   М Д С", words of
// single characters, kept apart by wider gaps) written as words ("ВВОД
// МДС"), gaps of several spaces as one, no spaces at the ends.
std::string spokenLine(std::string_view cp866line);

// The status line, row 25, as it is read aloud (spokenLine).
std::string statusLineText(const Screen& screen);

// The entry field as the screen shows it: the number typed so far, just left
// of the marker ▄, in the cells firstCol to markerCol of its row.
struct EntryField {
  int row = 0;
  int firstCol = 0;
  int markerCol = 0;
  std::string text;
};

// The field the first marker on the screen shows, or none without a marker.
std::optional<EntryField> entryField(const Screen& screen);

// A rectangle of cells, its top left cell counted from 1.
struct CellBox {
  int row = 0;
  int col = 0;
  int height = 0;
  int width = 0;
};

// The text inside a framed box, such as a window: each row as it is read
// aloud (spokenLine) with its frame lines taken out, empty rows left out.
std::string boxText(const Screen& screen, const CellBox& box);

}  // namespace magcircuit
