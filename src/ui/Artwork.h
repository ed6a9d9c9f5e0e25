// The window's pictures, painted in code so that they look alike on every desktop
// and need no image files or icon theme.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace varave::ui {

enum class Picture {
    Page,      // Page Options
    Size,      // Thumbnail Size
    Folder,    // Choose Directory
    Gallery,   // Create Thumbnails
    Gear,      // Other Tools
    Info,      // About
    Help,      // Help and the sections' help icons
    Globe,     // Our Site
    Trash,     // Remove Files
    Index,     // Create Index Files
    Map,       // Create Directory Map
    Broken,    // Remove Corrupt JPG and GIF files.
    Pencil,    // Edit Selected File
    OpenFolder // Choose a File
};

QIcon PictureIcon(Picture picture);
QPixmap PicturePixmap(Picture picture, int size);

} // namespace varave::ui
