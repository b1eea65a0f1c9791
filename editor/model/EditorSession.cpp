/*
 * Holds the editor's state and turns each handler into edits of the cell board, level switches,
 * saves and redraws. Edits set unsaved_, and RedrawGrid and RedrawPreview repaint both pictures
 * and then call Changed, which runs the onChanged_ callback. Moving to another level goes through
 * Step: when edits are unsaved, ConfirmLeave asks whether to save, discard or stay, and then Load
 * reads the level from the user level file. Save writes the cells with the date from today_, and a
 * failed write leaves the edits marked unsaved. level_ starts at 0, so Show must run before a
 * level is loaded.
 */
#include "EditorSession.h"

#include <utility>

#include "UserLevelFile.h"
#include "UserLevelFolder.h"

namespace editor {

EditorSession::EditorSession(std::string folder, EditorPictures pictures, EditorPrompts& prompts,
                             std::function<std::string()> today)
    : folder_(std::move(folder)),
      pictures_(std::move(pictures)),
      prompts_(prompts),
      today_(std::move(today)) {}

std::string EditorSession::FilePath() const {
  return UserLevelPath(folder_, EditorLevelFileName);
}

std::string EditorSession::FileLabelNow() const {
  const std::string path = FilePath();
  // Only the name after the last '/' is passed on; when there is no '/', rfind gives npos and npos
  // + 1 wraps to 0, so the whole path is used.
  return FileLabelText(folder_, std::string_view(path).substr(path.rfind('/') + 1));
}

void EditorSession::Changed() {
  if (onChanged_) onChanged_();
}

void EditorSession::Show() {
  Step(Direction::Next);
  RedrawGrid();
  RedrawPreview();
}

void EditorSession::PressOnGrid(int x, int y) {
  unsaved_ = true;
  // CellAtPixel gives nothing for a point outside the cells, and the board is indexed by column
  // first. Every press still marks the grid unsaved and redraws it.
  if (const auto cell = CellAtPixel(x, y)) cells_[cell->col][cell->row] = SelectedCellCode();
  RedrawGrid();
  RedrawPreview();
}

void EditorSession::Choose(int item) {
  // An item out of range is ignored and sends no change notice.
  if (item < 0 || item >= ItemCount) return;
  item_ = item;
  Changed();
}

void EditorSession::FillGrid() {
  FillCells(cells_, SelectedCellCode());
  unsaved_ = true;
  RedrawGrid();
  RedrawPreview();
}

void EditorSession::ClearGrid() {
  FillCells(cells_, CellNone);
  unsaved_ = true;
  RedrawGrid();
  RedrawPreview();
}

// Neither marks the grid unsaved nor redraws it; Load calls this and redraws afterwards.
void EditorSession::Levelfree() {
  FillCells(cells_, CellNone);
}

void EditorSession::PressArrow(Direction direction) {
  // UpDownStep gives nothing when the position would not move, and nothing is stepped then.
  const auto moved = UpDownStep(upDown_, direction);
  if (!moved) return;
  // The old position is kept so it can be restored when Step refuses because the user chose to
  // stay.
  const int before = upDown_;
  upDown_ = *moved;
  // Staying on the level undoes the step, so the control and the level keep in step.
  if (!Step(direction)) upDown_ = before;
  Changed();
}

bool EditorSession::Step(Direction direction) {
  const int target = BrowseTarget(level_, direction);
  // A step beyond level 1 or 50 loads nothing, so the edits stay.
  if (target == level_) return true;
  // ConfirmLeave may save, and a failed save also refuses the move.
  if (unsaved_ && !ConfirmLeave()) return false;
  // Cleared before Load, so the level that is read starts out clean.
  unsaved_ = false;
  level_ = target;
  levelLabel_ = LevelLabelText(level_);
  // FilePath may pick an existing file whose name differs only in case, so the label is recomputed
  // at each step.
  fileLabel_ = FileLabelNow();
  Load();
  return true;
}

void EditorSession::Load() {
  const std::string path = FilePath();
  const profile::ProfileFile file = profile::ProfileFile::Load(path);
  const UserLevel level = ReadUserLevel(file, level_);
  dateLabel_ = DateLabelText(level.date);
  if (level.defined) {
    cells_ = level.cells;
  } else {
    Levelfree();
  }
  RedrawGrid();
  RedrawPreview();
  // Told at once, and once per problem rather than at every step through the levels: otherwise
  // the file would look like fifty undefined levels until the first save failed.
  if (file.Problem() != fileProblem_) {
    fileProblem_ = file.Problem();
    if (!fileProblem_.empty()) {
      prompts_.Inform("User levels not read: " + fileProblem_ +
                      ". Every level shows as not defined, and saving fails until the file can "
                      "be read.");
    }
  }
  if (level.damaged) {
    prompts_.Inform("User level " + std::to_string(level_) + " in " + path +
                    " is damaged: its data is not 100 cell digits (0, 1, 2, 3 or 6). It is shown "
                    "as far as it could be "
                    "read; saving it stores a whole level.");
  }
}

bool EditorSession::Save() {
  // Before Show, level_ is 0, so nothing is written and the result is false.
  if (level_ < 1 || level_ > UserLevelCount) return false;
  const LevelCounts counts = CountLevel(cells_);
  // The warnings come before the write, so they are shown even when the write then fails.
  for (std::string_view message : SaveMessages(counts)) prompts_.Inform(std::string(message));
  if (const auto unplayable = UnplayableLevelMessage(counts, level_)) prompts_.Inform(*unplayable);
  fileLabel_ = FileLabelNow();
  Changed();
  const std::string path = FilePath();
  // The user's data folder may not exist yet; the write then reports the failure.
  CreateUserLevelFolder(folder_);
  const std::string date = today_();
  const profile::Result written = WriteUserLevel(path, level_, cells_, date);
  // After a failed write the edits stay unsaved, so leaving the level asks again.
  unsaved_ = !written.ok();
  if (written.ok()) {
    // What the file holds now: its date, and its name once a save has created it.
    dateLabel_ = DateLabelText(date);
    fileLabel_ = FileLabelNow();
  }
  // The cells did not change, so only the grid is redrawn, which refreshes the status label from
  // unsaved_.
  RedrawGrid();
  if (!written.ok()) {
    prompts_.Inform("User level " + std::to_string(level_) + " was not saved: " + written.error);
  }
  return written.ok();
}

bool EditorSession::MayLeave() {
  return !unsaved_ || ConfirmLeave();
}

bool EditorSession::ConfirmLeave() {
  switch (prompts_.AskUnsaved(level_)) {
    case UnsavedChoice::Save:
      // The level is left only when the save succeeds.
      return Save();
    case UnsavedChoice::Discard:
      return true;
    case UnsavedChoice::Cancel:
      return false;
  }
  // Reached only when the answer is outside the three choices.
  return false;
}

void EditorSession::RedrawGrid() {
  // The outline is black only on the first drawing and red on every later one.
  DrawEditingGrid(grid_, cells_, pictures_, gridDrawn_ ? Red : Black);
  gridDrawn_ = true;
  statusLabel_ = std::string(StatusText(unsaved_));
  Changed();
}

void EditorSession::RedrawPreview() {
  DrawPreview(preview_, cells_, pictures_);
  Changed();
}

}  // namespace editor
