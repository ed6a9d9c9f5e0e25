// Read access to the current option values. The engine asks each time it needs a
// value and never keeps a copy, so a change in the window shows at once.
#pragma once

#include <string>

namespace varave {

enum class TextField {
    Header,
    Footer,
    PageLinks,
    TableCode,
    Width,
    Height,
    Startname,
    Endname,
    TPerpage,
    MainName,
    ImagePage,
    VaravePage,
    Row,
    Col,
    JpegQuality,
    LastDir, // the folder selected in the folder tree
};

// The indexed group of seventeen check boxes.
enum OptionBox : int {
    kBoxBmp = 0,
    kBoxGif,
    kBoxJpg,
    kBoxJpeg,
    kBoxPcx,
    kBoxTga,
    kBoxTif,
    kBoxAvi,
    kBoxMpg,
    kBoxMpeg,
    kImageTypeCount, // 10: the image types end here
    kUseTable = 10,
    kMakeThumbPages = 11,
    kMakeImagePages = 12,
    kLinksOnThumbPages = 13,
    kLinksOnImagePages = 14,
    kShowImageNames = 15,
    kShowFileSizes = 16,
    kOptionBoxCount = 17,
};

enum class CheckField { RemoveOld, DirNames, IncludeSubdirs };

class Options {
  public:
    virtual ~Options() = default;
    virtual std::string text(TextField field) const = 0;
    virtual bool box(int index) const = 0; // the option boxes 0 to 16
    virtual bool checked(CheckField field) const = 0;
    // The thumbnail box in pixels: the last numeric Width and Height entered.
    virtual int boxWidth() const = 0;
    virtual int boxHeight() const = 0;
};

// Captions of the ten image-type boxes, which are also the accepted file types.
inline constexpr const char *kImageTypeCaptions[kImageTypeCount] = {
    "BMP", "GIF", "JPG", "JPEG", "PCX", "TGA", "TIF", "AVI", "MPG", "MPEG"};

} // namespace varave
