// The two well list editors: the pumping wells and the observation points.
// They are twins on one engine; a ListLayout holds what tells them apart
// (texts, positions, the record's fields and a few boxes). Both work on the
// well field directly and keep only the view of the list: the current well
// and the page of at most ten rows that holds it.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "editors/editors.h"
#include "editors/form_values.h"
#include "menu/navigation.h"
#include "platform/keys.h"
#include "screen/field.h"
#include "screen/help.h"
#include "screen/screen.h"
#include "screen/windows.h"
#include "text/format.h"
#include "wellfield/wellfield.h"

namespace kelo {

namespace {

constexpr int kPageRows = 10;
constexpr int kMaxTypedWells = 100;
constexpr int kSearchedLength = 10;  // characters of the pattern a search compares
constexpr int kFormValueColumn = 40;
constexpr int kFormValueCells = 11;  // a value of the form, a wider one included
constexpr int kStatusValueColumn = 35;
constexpr int kStatusNumberCells = 4;  // counts up to 2000

constexpr std::string_view kBlanks =
    "                                                                                ";

struct Box {
  int left, top, right, bottom;
};

constexpr Box kMiddleBox{1, 11, 80, 13};
constexpr Box kLowerBox{2, 15, 79, 17};

struct ListLayout {
  bool pumping;
  std::string_view title;
  std::string_view commands[2];
  int listLeft, listRight;
  std::string_view heading;
  std::string_view statusLabels[3];
  int nameCells;   // blanked before the current name on the status line
  int fieldCount;  // lines of the record form: name, x, y (, discharge, days before)
  const char* helpFile;
  Box editEmptyBox;
  std::string_view deleteEmptyText;
  Box deleteEmptyBox;
  std::string_view deleteQuestion;
  Box deleteQuestionBox;
  std::string_view searchEmptyText;
};

const ListLayout kPumpingLayout{
    true,
    "Pump Well Data Editor",
    {"A : Add a Pump         E : Edit a Pump         D : Delete a Pump",
     "S : Search a Pump      X : XSearch a Pump      Z : Delete all Pumps"},
    2,
    79,
    "Well Id       X(ft)      Y(ft)          Discharge(gpm)         Time(days)",
    {"            Current Well ID: ", "               Current Well: ", "    Number of Pumping Wells: "},
    // Names loaded from a file have up to 10 characters, not only the 7 typed.
    static_cast<int>(kWellNameLength),
    5,
    "KL-EDIT.HLP",
    kMiddleBox,
    "No Well Data Present - Press Return to continue",
    kMiddleBox,
    "Do want to DELETE the HighLighted data on the screen [Y or N]:    ",
    kMiddleBox,
    "No Well Data Present - Press Return to continue",
};

const ListLayout kObservationLayout{
    false,
    "Observation Well Data Editor",
    {"A : Add a Well         E : Edit a Well         D : Delete a Well",
     "S : Search a Well      X : XSearch a Well      Z : Delete all Wells"},
    15,
    50,
    "Well Id       X(ft)      Y(ft)",
    {"Current Observation Well ID: ", "        Current Well Number: ", "Number of Observation Wells: "},
    11,
    3,
    "KL-EDITO.HLP",
    kLowerBox,
    "Must have records to delete them, Press return to comtinue",
    kLowerBox,
    "Do want to DELETE the HighLighted data on the screen [Y or N]:",
    Box{1, 22, 80, 24},
    "No Well data present - Press any key to continue",
};

// One field of the record form after the name.
struct NumberField {
  double low, high;
  int width;  // of the starting text and of the range message, 1 decimal
};
constexpr NumberField kCoordinate{-9999999.9, 9999999.9, 10};
constexpr NumberField kNumberFields[4] = {kCoordinate, kCoordinate, kCoordinate, {-99999.9, 99999.9, 8}};
constexpr int kNumberFieldLength = 10;

// The list columns of the values after the name: x, y, discharge, days before.
constexpr int kListColumns[4] = {11, 22, 41, 62};

class ListEditor {
 public:
  ListEditor(const ListLayout& layout, PickList& form, const EditorContext& editing)
      : layout_(layout), form_(form), editing_(editing) {}
  void Run();

 private:
  int& Count() const { return layout_.pumping ? editing_.field.pumpingWellCount : editing_.field.observationPointCount; }
  std::string& Name(int slot) const {
    return layout_.pumping ? editing_.field.pumpingWell(slot).name : editing_.field.observationPoint(slot).name;
  }
  // Field 1 x, 2 y, 3 discharge, 4 days before.
  double& Value(int slot, int field) const;

  void FirstPage();
  void LastPageEndingAt(int last);
  void OpenList();
  void ReopenList();
  void Draw();
  void DrawRow(int index);
  void DrawStatus();

  bool MoveKey(Key key);
  void Add();
  void Edit();
  void Delete();
  void Search(bool exact);
  void DeleteAll();
  void RunForm(int slot, std::string_view title, bool adding);
  void ShowRecord(int slot);
  void EditRecordField(int slot, int field, bool adding);

  const ListLayout& layout_;
  PickList& form_;
  const EditorContext& editing_;
  // Declared in the order of opening: the list closes before the editor.
  std::optional<ScopedWindow> editor_, list_;
  int current_ = 1, top_ = 1, bottom_ = 0, rows_ = 0;
  std::uint8_t exit_ = 0;  // the field-exit byte of this editor's own fields
};

double& ListEditor::Value(int slot, int field) const {
  if (!layout_.pumping) {
    ObservationPoint& p = editing_.field.observationPoint(slot);
    return field == 1 ? p.x : p.y;
  }
  PumpingWell& w = editing_.field.pumpingWell(slot);
  switch (field) {
    case 1: return w.x;
    case 2: return w.y;
    case 3: return w.discharge;
    default: return w.daysBefore;
  }
}

void ListEditor::FirstPage() {
  rows_ = std::min(Count(), kPageRows);
  current_ = 1;
  top_ = 1;
  bottom_ = rows_;
}

void ListEditor::LastPageEndingAt(int last) {
  top_ = last - rows_ + 1;
  bottom_ = last;
}

void ListEditor::OpenList() {
  list_.emplace(FrameStyle::SingleFrame, Attr(WindowFrame), Attr(MenuColor), layout_.heading, layout_.listLeft, 7,
                layout_.listRight, rows_ + 8);
}

void ListEditor::ReopenList() {
  list_.reset();
  OpenList();
  Draw();
}

void ListEditor::Draw() {
  for (int i = top_; i <= bottom_ && i <= Count(); ++i) DrawRow(i);
  DrawStatus();
}

void ListEditor::DrawRow(int index) {
  const int row = index - top_ + 1;
  const std::uint8_t attr = index == current_ ? Attr(MenuHighlightCharacter) : Attr(MenuColor);
  // The whole row first, so that no digit of a wider value stays behind.
  WriteLine({row, 1}, Attr(MenuColor), kBlanks.substr(0, static_cast<std::size_t>(CurrentWindow().width())));
  WriteLine({row, 1}, attr, kBlanks.substr(0, 12));
  WriteLine({row, 1}, attr, Name(index));
  for (int field = 1; field < layout_.fieldCount; ++field) {
    WriteNumberAt({row, kListColumns[field - 1]}, attr, 'R', Value(index, field), 10, 2);
  }
}

void ListEditor::DrawStatus() {
  const std::uint8_t attr = Attr(TextColor);
  char number[16];
  const int values[3] = {0, current_, Count()};
  for (int line = 0; line < 3; ++line) {
    const int row = 22 + line;
    WriteAt({row, 5}, attr, layout_.statusLabels[line]);
    const int cells = line == 0 ? layout_.nameCells : kStatusNumberCells;
    WriteAt({row, kStatusValueColumn}, attr, kBlanks.substr(0, static_cast<std::size_t>(cells)));
    if (line == 0) {
      // Slots outside the list hold nothing of the project.
      if (current_ >= 1 && current_ <= Count()) WriteAt({row, kStatusValueColumn}, attr, Name(current_));
    } else {
      const std::size_t n = text::FormatIntegerTo(number, sizeof number, values[line], 0);
      WriteAt({row, kStatusValueColumn}, attr, std::string_view(number, n));
    }
  }
}

void ListEditor::Run() {
  const std::uint8_t text = Attr(TextColor);
  editor_.emplace(FrameStyle::SingleFrame, Attr(WindowFrame), text, layout_.title, 1, 1, 80, 25);
  WriteLine({2, 25}, text, "Press the Appropriate Key to Edit");
  WriteLine({3, 7}, text, layout_.commands[0]);
  WriteLine({4, 7}, text, layout_.commands[1]);
  WriteLine({5, 1}, text, std::string(78, '-'));
  FirstPage();
  OpenList();
  Draw();

  for (;;) {
    form_.selected = 1;  // every Add and Edit starts on the name
    const Key key = ReadKey();
    if (key == Key::Escape) break;
    switch (UpCase(CharacterOf(key))) {
      case 'A': Add(); break;
      case 'E':
      case KeyValue(Key::Enter): Edit(); break;
      case 'D': Delete(); break;
      case 'S': Search(false); break;
      case 'X': Search(true); break;
      case 'Z': DeleteAll(); break;
      default:
        if (key == Key::F1) {
          ShowHelp(layout_.helpFile, editing_.startDirectory);
        } else if (MoveKey(key)) {
          Draw();
        } else {
          Beep();
        }
        break;
    }
  }
  list_.reset();
  editor_.reset();
}

// The movement keys; false for any other key. On an empty list they leave
// the view alone (Down and End make current 0, as the count), so that
// current never reaches a slot below the first.
bool ListEditor::MoveKey(Key key) {
  const int count = Count();
  switch (key) {
    case Key::Up:
      if (count > 0 && current_ > 1) {
        --current_;
        if (current_ < top_) --top_, --bottom_;
      }
      return true;
    case Key::Down:
      if (count == 0) {
        current_ = 0;
      } else if (current_ < count) {
        ++current_;
        if (current_ > bottom_) ++top_, ++bottom_;
      }
      return true;
    case Key::Home:
      if (count > 0) FirstPage();
      return true;
    case Key::End:
      current_ = count;
      LastPageEndingAt(count);
      return true;
    case Key::PgUp:  // towards the end of the list
      if (count == 0) return true;
      if (bottom_ + rows_ <= count) {
        current_ += rows_, top_ += rows_, bottom_ += rows_;
      } else {
        LastPageEndingAt(count);
        current_ = top_;
      }
      return true;
    case Key::PgDn:  // towards the start
      if (count == 0) return true;
      if (top_ - rows_ >= 1) {
        current_ -= rows_, top_ -= rows_, bottom_ -= rows_;
      } else {
        FirstPage();
      }
      return true;
    default: return false;
  }
}

void ListEditor::Add() {
  if (Count() >= kMaxTypedWells) {
    MessageBox(kMiddleBox.left, kMiddleBox.top, kMiddleBox.right, kMiddleBox.bottom,
               "100 data items are already entered. <press return>");
    return;
  }
  // The slot keeps what it holds: blank, or a cell a larger grid left there.
  RunForm(Count() + 1, "Press [Esc] when finished entering", true);
  // Added also when the form was left at once.
  int& count = Count();
  ++count;
  current_ = count;
  rows_ = std::min(count, kPageRows);
  LastPageEndingAt(count);
  ReopenList();
}

void ListEditor::Edit() {
  if (Count() == 0 || current_ < 1 || current_ > Count()) {
    const Box& b = layout_.editEmptyBox;
    MessageBox(b.left, b.top, b.right, b.bottom, "Must have at least one record to edit, Press Return to continue");
    return;
  }
  RunForm(current_, "Press [Esc] when finished editing", false);
  Draw();
}

void ListEditor::Delete() {
  int& count = Count();
  if (count == 0 || current_ < 1 || current_ > count) {
    const Box& b = layout_.deleteEmptyBox;
    MessageBox(b.left, b.top, b.right, b.bottom, layout_.deleteEmptyText);
    return;
  }
  const Box& q = layout_.deleteQuestionBox;
  if (AskYesNo(q.left, q.top, q.right, q.bottom, layout_.deleteQuestion)) {
    // The wells behind move up one slot; the vacated last slot is blank.
    if (layout_.pumping) {
      auto& wells = editing_.field.pumpingWells;
      std::move(wells.begin() + current_, wells.begin() + count, wells.begin() + current_ - 1);
      wells[static_cast<std::size_t>(count - 1)] = PumpingWell{};
    } else {
      auto& points = editing_.field.observationPoints;
      std::move(points.begin() + current_, points.begin() + count, points.begin() + current_ - 1);
      points[static_cast<std::size_t>(count - 1)] = ObservationPoint{};
    }
    --count;
    // The page and the current well, against the rows before the deletion.
    if (count < rows_) {
      --bottom_;
      if (current_ >= rows_) --current_;
    }
    if (count >= kPageRows && current_ == count + 1) {
      --current_, --bottom_;
      top_ = bottom_ - (kPageRows - 1);
    } else if (count >= kPageRows && current_ > kPageRows) {
      --bottom_, --current_;
      top_ = bottom_ - (kPageRows - 1);
    }
    if (bottom_ == count + 1) {
      --bottom_, --current_;
      top_ = bottom_ - (kPageRows - 1);
    }
    rows_ = std::min(count, kPageRows);
  }
  ReopenList();
}

void ListEditor::Search(bool exact) {
  const int count = Count();
  if (count == 0) {
    MessageBox(kMiddleBox.left, kMiddleBox.top, kMiddleBox.right, kMiddleBox.bottom, layout_.searchEmptyText);
    return;
  }
  ScopedWindow window(FrameStyle::SingleFrame, Attr(WindowFrame), Attr(MenuColor), "", 2, 19, 79, 22);
  // Esc keeps the previous pattern; it is searched all the same.
  if (layout_.pumping) {
    EditField({1, 1}, 7, "Enter Search Pattern: ", editing_.searchPattern, editing_.fieldExit);
  } else {
    WriteLine({1, 1}, Attr(MenuColor), "Enter Search Pattern: ");
    EditField({1, 23}, exact ? 12 : 7, "", editing_.searchPattern, editing_.fieldExit);
  }
  const std::string_view pattern = std::string_view(editing_.searchPattern).substr(0, kSearchedLength);
  int found = 0;
  if (exact || !pattern.empty()) {
    for (int i = 1; i <= count && found == 0; ++i) {
      const std::string_view name = Name(i);
      if (exact ? name == pattern : name.find(pattern) != std::string_view::npos) found = i;
    }
  }
  if (found == 0) {
    WriteLine({2, 1}, Attr(MenuColor), " No match found <press return> ");
    ReadKey();
  } else {
    current_ = found;
    if (count <= kPageRows || found <= kPageRows) {
      top_ = 1;
      bottom_ = rows_;
    } else {
      LastPageEndingAt(found);
    }
  }
  window.close();
  Draw();
}

void ListEditor::DeleteAll() {
  if (AskYesNo(kLowerBox.left, kLowerBox.top, kLowerBox.right, kLowerBox.bottom,
               "Do want to DELETE all data in the list [Y or N]:")) {
    if (layout_.pumping) {
      ClearPumpingWells(editing_.field);
    } else {
      ClearObservationPoints(editing_.field, 1, Count());
      editing_.field.observationLayout = ObservationLayout::Unset;
    }
    Count() = 0;
  }
  FirstPage();
  ReopenList();
}

void ListEditor::RunForm(int slot, std::string_view title, bool adding) {
  PickListWindow window(form_, title);
  for (;;) {
    ShowRecord(slot);
    const std::uint8_t code = RunPickList(form_, editing_.startDirectory);
    if (code >= layout_.fieldCount) break;  // Esc, or a line the form does not know
    EditRecordField(slot, code, adding);
  }
}

void ListEditor::ShowRecord(int slot) {
  const std::uint8_t attr = Attr(MenuColor);
  const std::string_view blanks = kBlanks.substr(0, kFormValueCells);
  for (int field = 0; field < layout_.fieldCount; ++field) {
    WriteLine({field + 1, kFormValueColumn}, attr, blanks);
    if (field == 0) {
      WriteLine({1, kFormValueColumn}, attr, Name(slot));
    } else {
      WriteNumberAt({field + 1, kFormValueColumn}, attr, 'R', Value(slot, field), 10, 2);
    }
  }
}

void ListEditor::EditRecordField(int slot, int field, bool adding) {
  if (field == 0) {
    std::string text = Name(slot);
    if (EditField({1, kFormValueColumn}, static_cast<int>(kWellNameTyped), "", text, exit_))
      Name(slot) = CutText(text, kWellNameLength);
    return;
  }
  // The x of a new pumping well, and the coordinates of observation wells,
  // go through the shared exit byte; the rest through the editor's own.
  std::uint8_t& exitCode = (!layout_.pumping || (adding && field == 1)) ? editing_.fieldExit : exit_;
  const NumberField& f = kNumberFields[field - 1];
  ReadNumber({field + 1, kFormValueColumn}, f.low, f.high, f.width, f.width, 1, kNumberFieldLength, Value(slot, field),
             "", exitCode);
}

}  // namespace

void EditPumpingWells(PickList& form, const EditorContext& editing) { ListEditor(kPumpingLayout, form, editing).Run(); }
void EditObservationWells(PickList& form, const EditorContext& editing) {
  ListEditor(kObservationLayout, form, editing).Run();
}

}  // namespace kelo
