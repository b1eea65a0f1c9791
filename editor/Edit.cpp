/*
 * Builds the editor window and keeps it in step with an EditorSession. The constructor makes the
 * session first, since the controls' first pictures are drawn from it, then lays out the controls,
 * each of which forwards its events to the session. Once everything exists, the session's change
 * callback is set to Refresh, which redraws the grid and preview from the session's rasters and
 * copies its label texts and selected item into the controls. Pictures move between Qt images and
 * the session's rasters through ToRaster and ToImage. The session also decides, on close, whether
 * the window may go.
 */
#include "Edit.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QDate>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "EditorWidgets.h"
#include "GameSettingsFile.h"
#include "QtPrompts.h"

// Resources of a static library must be registered by name, outside any namespace.
static void InitEditorResources() {
  Q_INIT_RESOURCE(reefedit);
}

namespace {

using editor::Direction;

// Converts to RGB32 first so each scan line can be read as one QRgb per pixel, whatever format the
// resource file had.
editor::Raster ToRaster(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  editor::Raster raster(rgb.width(), rgb.height());
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    // OR-ing in 0xff000000 sets the alpha byte to fully opaque, so every raster pixel carries the
    // same top byte.
    for (int x = 0; x < rgb.width(); ++x) raster.Set(x, y, line[x] | 0xff000000u);
  }
  return raster;
}

// Writes the raster's pixels straight into an RGB32 image of the same size.
QImage ToImage(const editor::Raster& raster) {
  QImage image(raster.Width(), raster.Height(), QImage::Format_RGB32);
  for (int y = 0; y < raster.Height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < raster.Width(); ++x) line[x] = raster.At(x, y);
  }
  return image;
}

QImage Picture(const char* name) {
  // The resources are registered before each load, so a picture can be asked for before any window
  // exists.
  InitEditorResources();
  return QImage(QString(":/editor/") + name);
}

QFont PixelFont(int pixels, bool bold, bool underline = false) {
  // Starts from the application font so only the pixel size, weight and underline differ.
  QFont font = QGuiApplication::font();
  font.setPixelSize(pixels);
  font.setBold(bold);
  font.setUnderline(underline);
  return font;
}

QFrame* Panel(QWidget* parent, const char* name, QRect geometry) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(name);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(1);
  panel->setAutoFillBackground(true);  // hides what lies under it, as ImageCase does
  panel->setGeometry(geometry);
  return panel;
}

QGroupBox* Group(QWidget* parent, const char* name, const char* caption, QRect geometry) {
  auto* group = new QGroupBox(caption, parent);
  group->setObjectName(name);
  group->setGeometry(geometry);
  return group;
}

QPushButton* Button(QWidget* parent, const char* name, const char* text, QRect geometry, bool big) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  button->setGeometry(geometry);
  if (big) button->setFont(PixelFont(16, true));
  return button;
}

QLabel* Label(QWidget* parent, const char* name, const char* text, QPoint at) {
  auto* label = new QLabel(text, parent);
  // Labels show dates and paths taken from files: never read as markup.
  label->setTextFormat(Qt::PlainText);
  label->setObjectName(name);
  label->move(at);
  label->adjustSize();
  return label;
}

PictureBox* PictureAt(QWidget* parent, const char* name, QRect geometry, QImage image) {
  auto* box = new PictureBox(parent);
  box->setObjectName(name);
  box->setGeometry(geometry);
  box->SetImage(std::move(image));
  return box;
}

// Only a changed text is set, so the label's size is refit only when its text actually changes.
void SetText(QLabel* label, const std::string& text) {
  const QString value = QString::fromStdString(text);
  if (label->text() == value) return;
  label->setText(value);
  // Labels are placed with move() and no layout, so the size must be refit to the new text or it
  // would be cut off.
  label->adjustSize();
}

}  // namespace

// The creature pictures of purple and blue, marked or not; red has no mark.
static const char* PurplePicture(bool marks) {
  return marks ? "blob_purple_marked.bmp" : "blob_purple.bmp";
}
static const char* BluePicture(bool marks) {
  return marks ? "blob_blue_marked.bmp" : "blob_blue.bmp";
}

editor::EditorPictures LoadEditorPictures(bool marks) {
  return {ToRaster(Picture("case.bmp")), ToRaster(Picture("blob_red.bmp")),
          ToRaster(Picture(PurplePicture(marks))), ToRaster(Picture(BluePicture(marks))),
          ToRaster(Picture("minicase.bmp"))};
}

bool GameMarksOn() {
  return gamesettings::ReadMarks(gamesettings::FilePath());
}

std::string TodayShortDate() {
  return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
}

reefedit::TForm1::TForm1(std::string folder, editor::EditorPrompts* prompts,
                         std::function<std::string()> today, bool marks)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName("Form1");
  // With no prompts given, the window makes its own Qt message boxes, parented to itself;
  // ownPrompts_ holds them for the window's lifetime and the session keeps a reference.
  if (prompts == nullptr) {
    ownPrompts_ = std::make_unique<QtPrompts>(this);
    prompts = ownPrompts_.get();
  }
  marks_ = marks;
  // The session must exist before BuildControls, which calls GridImage and PreviewImage and so
  // reads session_.
  session_ = std::make_unique<editor::EditorSession>(std::move(folder), LoadEditorPictures(marks),
                                                     *prompts, std::move(today));
  setWindowTitle("KRAKLIN Level Editor v1");
  setFixedSize(625, 420);
  setFont(PixelFont(11, false));
  BuildControls();
  // Centres the fixed-size window on the primary screen's free area; with no screen it stays where
  // Qt puts it.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
  // Set last, so that Refresh never runs while a control pointer is still null.
  session_->SetOnChanged([this] { Refresh(); });
}

reefedit::TForm1::~TForm1() = default;

void reefedit::TForm1::BuildControls() {
  // Never seen: it lies under Panel3, which is made after it.
  PictureAt(this, "ImageCase", {416, 186, 10, 11}, Picture("minicase.bmp"));

  QFrame* panel4 = Panel(this, "Panel4", {0, 9, 393, 393});
  // The grid picture is exactly the grid image's size, so press coordinates are pixels of that
  // image.
  ecran_ = PictureAt(panel4, "ecran", {8, 10, editor::GridImageWidth, editor::GridImageHeight},
                     GridImage());
  // The mouse button is passed on but ecranMouseDown ignores it: any button places the chosen
  // object.
  ecran_->onPress = [this](Qt::MouseButton button, QPoint at) {
    ecranMouseDown(button, at.x(), at.y());
  };

  QFrame* panel1 = Panel(this, "Panel1", {400, 10, 225, 127});
  QGroupBox* groupBox2 = Group(panel1, "GroupBox2", "Level Preview", {4, 11, 149, 105});
  image1_ = PictureAt(groupBox2, "Image1", {12, 16, editor::PreviewWidth, editor::PreviewHeight},
                      PreviewImage());
  connect(Button(panel1, "Save", "Save", {163, 16, 56, 35}, true), &QPushButton::clicked, this,
          [this] { Fuill(); });
  connect(Button(panel1, "Clear", "Clear", {163, 50, 56, 34}, true), &QPushButton::clicked, this,
          [this] { ClearClick(); });
  connect(Button(panel1, "Button1", "Exit", {163, 83, 56, 34}, true), &QPushButton::clicked, this,
          [this] { Ferme(); });

  QFrame* panel3 = Panel(this, "Panel3", {400, 160, 215, 241});
  QGroupBox* groupBox1 = Group(panel3, "GroupBox1", "Object", {8, 2, 94, 118});
  // Each object picture shows black as transparent and chooses its item on a left click released
  // over it.
  PictureAt(groupBox1, "Groscas", {10, 13, 29, 30}, BlackTransparent(Picture("case.bmp")))
      ->onClick = [this] { GroscasClick(); };
  PictureAt(groupBox1, "Image4", {46, 12, 30, 33}, BlackTransparent(Picture(PurplePicture(marks_))))
      ->onClick = [this] { Image4Click(); };
  PictureAt(groupBox1, "Image2", {10, 47, 30, 33}, BlackTransparent(Picture("blob_red.bmp")))
      ->onClick = [this] { Image2Click(); };
  PictureAt(groupBox1, "Image3", {46, 49, 30, 33}, BlackTransparent(Picture(BluePicture(marks_))))
      ->onClick = [this] { Image3Click(); };
  auto* shape1 = new RoundSquare(groupBox1);
  shape1->setObjectName("Shape1");
  shape1->setGeometry(11, 81, 29, 35);
  shape1->onPress = [this](Qt::MouseButton button) { Shape1MouseDown(button); };
  connect(Button(groupBox1, "Fill", "Fill", {46, 85, 29, 29}, false), &QPushButton::clicked, this,
          [this] { FillClick(); });

  QGroupBox* choisi = Group(panel3, "Choisi", "Selected Object", {107, 3, 100, 117});
  choisi_ = new QButtonGroup(this);
  // Each radio button's id in the group is its item number, so idClicked reports the item directly
  // and items_ is indexed the same way.
  for (int item = 0; item < editor::ItemCount; ++item) {
    const std::string_view text = editor::ItemTexts[static_cast<std::size_t>(item)];
    auto* radio = new QRadioButton(QString::fromUtf8(text.data(), text.size()), choisi);
    radio->setObjectName(QString("Choisi%1").arg(item));
    // Buttons are 20 pixels apart: item 0 at y 16, item 4 at y 96.
    radio->setGeometry(4, 16 + 20 * item, 95, 19);
    choisi_->addButton(radio, item);
    items_[static_cast<std::size_t>(item)] = radio;
  }
  // Square is the selected item when the window opens.
  items_[editor::ItemSquare]->setChecked(true);
  connect(choisi_, &QButtonGroup::idClicked, this, [this](int item) { session_->Choose(item); });

  upDown1_ = new UpDownArrows(panel3);
  upDown1_->setObjectName("UpDown1");
  upDown1_->setGeometry(8, 128, 40, 55);
  // The up arrow reports next, the down arrow previous.
  upDown1_->onArrow = [this](bool next) {
    session_->PressArrow(next ? Direction::Next : Direction::Previous);
  };

  label1_ = Label(panel3, "Label1", "Select level ", {56, 143});
  label1_->setFont(PixelFont(13, true, true));
  QPalette black = label1_->palette();
  black.setColor(QPalette::WindowText, Qt::black);
  label1_->setPalette(black);
  label1_->adjustSize();
  label2_ = Label(panel3, "Label2", "????", {10, 190});
  label3_ = Label(panel3, "Label3", "????", {10, 212});
  // The date and status labels share a bold teal look.
  for (QLabel* teal : {label2_, label3_}) {
    teal->setFont(PixelFont(11, true));
    QPalette palette = teal->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 128, 128));
    teal->setPalette(palette);
    teal->adjustSize();
  }
  // The file label lies on the window itself, under the grid panel.
  label4_ = Label(this, "Label4", "File", {2, 404});
}

void reefedit::TForm1::Refresh() {
  ecran_->SetImage(GridImage());
  image1_->SetImage(PreviewImage());
  SetText(label1_, session_->LevelLabel());
  SetText(label2_, session_->DateLabel());
  SetText(label3_, session_->StatusLabel());
  SetText(label4_, session_->FileLabel());
  // Checks the radio button of the session's item, so a choice made by clicking an object picture
  // also shows in the group.
  QRadioButton* chosen = items_[static_cast<std::size_t>(session_->SelectedItem())];
  if (!chosen->isChecked()) chosen->setChecked(true);
}

QImage reefedit::TForm1::GridImage() const {
  return ToImage(session_->Grid());
}

QImage reefedit::TForm1::PreviewImage() const {
  return ToImage(session_->Preview());
}

// FormShow runs on the first show only; later shows, such as after a restore, do nothing more.
void reefedit::TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shown_) return;
  shown_ = true;
  FormShow();
}

// The session decides; when it refuses, the event is ignored and the window stays open.
void reefedit::TForm1::closeEvent(QCloseEvent* event) {
  if (session_->MayLeave()) {
    event->accept();
  } else {
    event->ignore();
  }
}

void reefedit::TForm1::FormShow() {
  session_->Show();
}

void reefedit::TForm1::ecranClick() {
  session_->RedrawGrid();
}

// The pixel is passed on as it is; the session finds the cell under it.
void reefedit::TForm1::ecranMouseDown(Qt::MouseButton, int x, int y) {
  session_->PressOnGrid(x, y);
}

void reefedit::TForm1::GroscasClick() {
  session_->Choose(editor::ItemSquare);
}

void reefedit::TForm1::Image2Click() {
  session_->Choose(editor::ItemRed);
}

void reefedit::TForm1::Image4Click() {
  session_->Choose(editor::ItemPurple);
}

void reefedit::TForm1::Image3Click() {
  session_->Choose(editor::ItemBlue);
}

void reefedit::TForm1::Shape1MouseDown(Qt::MouseButton) {
  session_->Choose(editor::ItemBlank);
}

void reefedit::TForm1::FillClick() {
  session_->FillGrid();
}

void reefedit::TForm1::ClearClick() {
  session_->ClearGrid();
}

void reefedit::TForm1::Ferme() {
  close();
}

// Steps through the session directly, unlike the arrows, which go through PressArrow.
void reefedit::TForm1::UpDown1Click(Direction direction) {
  session_->Step(direction);
}

void reefedit::TForm1::Levelfree() {
  session_->Levelfree();
}

void reefedit::TForm1::preview() {
  session_->RedrawPreview();
}

// Save lives in the session, which counts, warns and writes the level.
void reefedit::TForm1::Fuill() {
  session_->Save();
}
