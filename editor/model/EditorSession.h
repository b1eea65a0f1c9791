#pragma once
// The state of the editor window and what its handlers do to it, without any window: the grid
// being edited, the level it belongs to, the object chosen, the level browser, the labels, and the
// two pictures drawn from the grid. Messages and questions go through EditorPrompts.
#include <functional>
#include <string>
#include <string_view>

#include "Board.h"
#include "EditorDrawing.h"
#include "EditorRules.h"

namespace editor {

inline constexpr std::string_view PromptTitle = "LEVEL EDITOR";

enum class UnsavedChoice { Save, Discard, Cancel };

// The modal boxes of the editor, titled "LEVEL EDITOR"; each call returns once the user answered.
class EditorPrompts {
 public:
  virtual ~EditorPrompts() = default;
  // A message with a single OK button.
  virtual void Inform(const std::string& text) = 0;
  // The grid of `level` holds edits that are not saved and is about to be left.
  virtual UnsavedChoice AskUnsaved(int level) = 0;
};

class EditorSession {
 public:
  // `folder` is where the user level file lies (UserLevelFolder), with its trailing "/"; a save
  // creates it when missing;
  // `today` gives the date a save stores.
  EditorSession(std::string folder, EditorPictures pictures, EditorPrompts& prompts,
                std::function<std::string()> today);

  // Called after anything shown has changed (a label or a picture), before any message box.
  void SetOnChanged(std::function<void()> onChanged) { onChanged_ = std::move(onChanged); }

  // The window was shown: opens level 1.
  void Show();
  // A press of any mouse button at (x, y) of the grid image.
  void PressOnGrid(int x, int y);
  void Choose(int item);
  void FillGrid();
  void ClearGrid();
  // An arrow of the up-down control; the control reports a step only when its position moves.
  void PressArrow(Direction direction);
  // One reported step of the browser. False when the user chose to stay on the level.
  bool Step(Direction direction);
  // Counts, warns and writes the level. True when the level is in the file.
  bool Save();
  // Whether the level may be left now (asks first when it holds unsaved edits).
  bool MayLeave();
  // Redraw the grid image with the status label, and the preview.
  void RedrawGrid();
  void RedrawPreview();
  // Sets the 100 cells to CellNone.
  void Levelfree();

  const Board& EditorBoard() const { return cells_; }
  bool Unsaved() const { return unsaved_; }
  int EditorLevel() const { return level_; }
  int SelectedItem() const { return item_; }
  std::uint8_t SelectedCellCode() const { return ItemCellCode(item_); }
  int UpDownPosition() const { return upDown_; }
  const std::string& LevelLabel() const { return levelLabel_; }
  const std::string& DateLabel() const { return dateLabel_; }
  const std::string& StatusLabel() const { return statusLabel_; }
  const std::string& FileLabel() const { return fileLabel_; }
  const Raster& Grid() const { return grid_; }
  const Raster& Preview() const { return preview_; }
  // The file that is read and written: the existing user level file of the folder whatever the
  // case of its name, else "levels.vrl" there.
  std::string FilePath() const;

 private:
  void Load();
  std::string FileLabelNow() const;  // the folder and the name of the file in use
  void Changed();
  bool ConfirmLeave();

  std::string folder_;
  EditorPictures pictures_;
  EditorPrompts& prompts_;
  std::function<std::string()> today_;
  std::function<void()> onChanged_;

  Board cells_{};
  bool unsaved_ = false;
  int level_ = 0;
  int item_ = ItemSquare;
  int upDown_ = UpDownMin;
  bool gridDrawn_ = false;  // the grid's outline is black only at the very first drawing
  Raster grid_{GridImageWidth, GridImageHeight};
  Raster preview_{PreviewWidth, PreviewHeight};
  std::string levelLabel_ = "Select level ";
  std::string dateLabel_ = "????";
  std::string statusLabel_ = "????";
  std::string fileLabel_ = "File";
  std::string fileProblem_;  // why the user level file could not be read, last time it was told
};

}  // namespace editor
