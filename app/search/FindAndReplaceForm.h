#pragma once

#include <QDeadlineTimer>
#include <QRegExp>
#include <QTextCursor>
#include <QTextDocument>
#include <QWidget>

class CodeEditor;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class UserDialogs;

// The fields, options and buttons of the find/replace dialog, and the searching itself: one
// search step with its wrap modes, Replace, Replace All, and the "In selected text" scope.
// It lives as long as the main window, so the last search is there for Find Next/Previous.
class FindAndReplaceForm : public QWidget {
    Q_OBJECT
public:
    // Result of a search step; the main window shows 1 to 5 in the status bar.
    enum SearchResult {
        kFound = 0,
        kNotFound = 1,
        kWrappedFound = 2,
        kWrappedNotFound = 3,
        kDocumentEmpty = 4,
        kNoFindText = 5,
    };
    enum WrapMode { kWrapAround = 0, kNoWrap = 1, kAskToWrap = 2 };
    enum LabelStyle { kBlack = 0, kBlue = 1, kRed = 2 };

    static constexpr int kMaximumTextLength = 80;
    static constexpr int kSetUpQuietMs = 500;

    FindAndReplaceForm(CodeEditor* editor, UserDialogs& dialogs, QWidget* parent = nullptr);

    // The Find tab hides the replacement row and the replace buttons.
    void setReplaceVisible(bool visible);

    // Called when the dialog opens: a selection over several lines becomes the search scope,
    // a selection within one line becomes the find text.
    void takeEditorSelection();

    SearchResult findNext() { return searchStep(false); }
    SearchResult findPrevious() { return searchStep(true); }
    SearchResult searchStep(bool up);
    void replace();
    int replaceAll();
    void goToScopeEnd();

    bool searchesUp() const;
    bool scopeIsSelection() const;
    QString statusText() const;
    int statusStyle() const { return m_statusStyle; }

    QLineEdit* findEdit() const { return m_findEdit; }
    QLineEdit* replaceEdit() const { return m_replaceEdit; }
    QPushButton* inSelectionButton() const { return m_inSelectionButton; }

signals:
    void closeRequested();

private:
    struct Range {
        int start;
        int end;
    };

    void buildForm();
    void connectSignals();

    // Validates both texts and the expression; false when the search may not run.
    bool checkTexts();
    void checkText(QLineEdit* edit, const QString& name, QString& message);
    void updateReplaceButtonTexts();
    void documentChanged();
    void directionChanged();
    void editorCursorMoved();
    void inSelectionToggled(bool on);
    void setScopeFromSelection(const QTextCursor& selection);
    void showScope();

    QTextDocument::FindFlags searchFlags(bool up) const;
    QRegExp searchExpression() const;
    Range scopeRange() const;
    QTextCursor findMatch(int from, bool up) const;
    QTextCursor findInScope(int from, bool up) const;
    bool isMatch(const QTextCursor& selection) const;
    void selectFound(const QTextCursor& found);
    void moveEditorCursor(int position);
    // Checks the texts and shows why a search cannot run; kFound when it can.
    SearchResult prepareSearch();

    void setStatus(const QString& text, LabelStyle style);

    CodeEditor* m_editor;
    UserDialogs& m_dialogs;

    QWidget* m_fields = nullptr;
    QLineEdit* m_findEdit = nullptr;
    QLabel* m_replaceLabel = nullptr;
    QLineEdit* m_replaceEdit = nullptr;
    QPushButton* m_findButton = nullptr;
    QPushButton* m_replaceButton = nullptr;
    QPushButton* m_replaceAllButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    QCheckBox* m_caseSensitiveBox = nullptr;
    QCheckBox* m_wholeWordsBox = nullptr;
    QCheckBox* m_regexpBox = nullptr;
    QRadioButton* m_downButton = nullptr;
    QRadioButton* m_upButton = nullptr;
    QComboBox* m_wrapBox = nullptr;
    QPushButton* m_gotoButton = nullptr;
    QPushButton* m_inSelectionButton = nullptr;
    QLabel* m_statusLabel = nullptr;
    int m_statusStyle = kBlack;

    // The scope ends are cursors so that they move with edits; the start stays before text
    // inserted at it, so a replacement at the very start stays inside the scope.
    QTextCursor m_scopeStart;
    QTextCursor m_scopeEnd;
    // Cursor moves made by the form itself, or by the set-up of a scope, must not end it.
    bool m_movingCursor = false;
    QDeadlineTimer m_quietUntil;
};
