#pragma once
// frmPrint, the print preview: the print file "Print.txt" of the current user in a text box
// that the user can print (all or the selection), give a font, and copy to the clipboard.
#include <QDialog>

class QMenu;
class QTextEdit;

class frmPrint : public QDialog {
    Q_OBJECT
  public:
    explicit frmPrint(QWidget* parent = nullptr);

    QTextEdit& textBox() const { return *RichTextBox1_; }
    QMenu& mnuContl() const { return *mnuContl_; }

    void Form_Load();
    void Command1_Click();  // 打印
    void Command2_Click();  // 返回
    void Command3_Click();  // 字体
    void mnuCopy_Click();
    void RichTextBox1_MouseUp(Qt::MouseButton button, const QPoint& globalPos);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QTextEdit* RichTextBox1_ = nullptr;
    QMenu* mnuContl_ = nullptr;
};

// The font the whole box shows, attributes included.
void applyFontToTextBox(QTextEdit& box, const QFont& font);
