// Build tool: turns a picture file into the raw form the start window shows without an image
// reader ("KRAW", width and height as 32-bit numbers, then premultiplied ARGB32 rows). Reading a
// PNG at start-up costs the program milliseconds: Qt looks through its image plugins first.
#include <QImage>
#include <QtEndian>
#include <cstdio>
#include <fstream>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: rawpicture PICTURE OUTPUT\n");
    return 2;
  }
  const QImage image =
      QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) {
    std::fprintf(stderr, "rawpicture: cannot read %s\n", argv[1]);
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  const quint32 header[3] = {qToLittleEndian<quint32>(0x5741524bu),  // "KRAW"
                             qToLittleEndian<quint32>(quint32(image.width())),
                             qToLittleEndian<quint32>(quint32(image.height()))};
  out.write(reinterpret_cast<const char*>(header), sizeof header);
  for (int y = 0; y < image.height(); ++y) {
    out.write(reinterpret_cast<const char*>(image.constScanLine(y)), qsizetype(image.width()) * 4);
  }
  out.close();
  if (!out) {
    std::fprintf(stderr, "rawpicture: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
