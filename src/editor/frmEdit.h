// The template editor window: an editing area in HTML mode with a tool bar for the
// file and clipboard commands and one for the three navigation placeholders.
#pragma once

#include <string>

#include <QMainWindow>

#include "editor/TemplateEditor.h"

class QAction;
class QLabel;
class QToolBar;

namespace varave {

class EditingArea;

class frmEdit : public QMainWindow {
    Q_OBJECT
  public:
    frmEdit(TemplateKind kind, TemplateEditorHost &host, QWidget *parent = nullptr);
    ~frmEdit() override;

    TemplateKind kind() const { return kind_; }
    EditingArea *editingArea() const { return RT; }
    // True while this window is its template's open editor.
    bool holdsOpenFlag() const { return holdsOpenFlag_; }

    // Window load: rewrites the default colour table and applies the appearance.
    // Throws the error of a stored option that does not convert.
    void Load();
    // Opens the file that the main window's field names and marks the kind open.
    // Throws the error of a file that cannot be read.
    void OpenTemplate();

    // The tool bar commands.
    bool Save(); // false when the save failed (the error box was shown)
    void NewFile();
    void OpenFile();
    void InsertPlaceholder(const QString &placeholder);
    void DoHighLight();

  protected:
    void closeEvent(QCloseEvent *event) override;

  private:
    void buildToolbar1();
    void buildToolbar2();
    QAction *addCommand(QToolBar *bar, const QString &key, const QString &toolTip,
                        const QString &iconName);
    // True when the buffer may be replaced or dropped: it is unmodified, or the user
    // saved it (successfully) or chose to discard it.
    bool mayDropBuffer();
    std::string fileNameForQuestion() const;
    void showPath(const std::string &path);
    void releaseOpenFlag();

    TemplateKind kind_;
    TemplateEditorHost &host_;
    EditingArea *RT;
    QToolBar *Toolbar1;
    QToolBar *Toolbar2;
    QLabel *pathLabel_;
    QLabel *modifiedLabel_;
    bool holdsOpenFlag_ = false;
};

} // namespace varave
