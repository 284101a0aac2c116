#pragma once

#include "reports/report_table.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace pelora::reports {

class PrintPreviewView;

// The report preview "工资打印": the list of the calling window as a printed
// table. The caller sets AppContext::printKind and AppContext::printQuery
// (its current list query) and opens the window modally (openReportPreview);
// the window runs the query again and shows the pages. The person chooses
// the columns, edits the title, picks a font, drags the margins and the
// column edges, sets the page up and prints.
class frmprint : public QDialog {
    Q_OBJECT
public:
    explicit frmprint(QWidget *parent = nullptr);
    ~frmprint() override;

    // Builds the query, renders the whole document and shows its beginning.
    void iniVp(bool redo);
    void redrawTable();

    TableReport &report() { return report_; }
    PrintPreviewView *preview() const { return vp_; }
    bool columnWidthMode() const { return report_.columnWidthMode(); }
    DragTarget dragTarget() const { return dragTarget_; }

    // The buttons.
    void print();          // 打印
    void pageSetup();      // 边距/方向
    void toggleColumnWidths(); // 列宽
    void showAdjustPanel();    // 调整项目
    void chooseFont();     // 字体
    void applyPanel();     // 确定
    void cancelPanel();    // 取消

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onMouseMoved(int page, const QPoint &pos, Qt::MouseButtons buttons);
    void onMousePressed(int page, const QPoint &pos, Qt::MouseButton button);
    void onMouseReleased(int page, const QPoint &pos, Qt::MouseButton button);
    void takePanelChoices();
    void fillColumnList();
    void showDocument(bool keepPosition);
    void reportError();
    void placePanel();
    void updatePageLabel(int page, int count);
    void updateZoomBox(double percent);

    TableReport report_;
    DragTarget dragTarget_ = DragTarget::None;
    int dragColumn_ = 0;
    int dragPage_ = 0;

    PrintPreviewView *vp_;
    QPushButton *command4_;
    QPushButton *command7_;
    QPushButton *command5_;
    QPushButton *command1_;
    QPushButton *command6_;
    QToolButton *first_;
    QToolButton *previous_;
    QToolButton *next_;
    QToolButton *last_;
    QLabel *pageLabel_;
    QComboBox *zoom_;

    QFrame *picture1_;
    QListWidget *list1_;
    QLineEdit *text1_;
    QCheckBox *check1_;
};

// Opens the report preview for the kind and the list query in AppContext.
// Callers open it only when their list has at least one row.
void openReportPreview(QWidget *parent = nullptr);

} // namespace pelora::reports
