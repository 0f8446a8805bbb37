#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <filesystem>

namespace tallowick::app {

class Navigator;

// The three-page introduction of a fresh installation, shown once above everything. A marker
// file in the per-user data folder records that it was shown; a failed write of the marker is
// ignored (the introduction then shows again next time).
class OnboardingController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the shell")
    Q_PROPERTY(bool open READ is_open NOTIFY changed)
    Q_PROPERTY(int page READ page NOTIFY changed)
    Q_PROPERTY(QString dots READ dots NOTIFY changed)
    Q_PROPERTY(QString primary_text READ primary_text NOTIFY changed)
    Q_PROPERTY(bool skip_shown READ skip_shown NOTIFY changed)

public:
    static constexpr int PAGES = 3;
    static constexpr const char* MARKER = "onboarded";

    // `data_dir` empty: nothing is written.
    OnboardingController(Navigator& navigator, std::filesystem::path data_dir,
        QObject* parent = nullptr);

    // Whether a first run needs the introduction: not when the marker exists; not for an
    // existing user (a preferences file, or any file in the history folder), whose marker is
    // written on the way; otherwise yes.
    static bool needed(const std::filesystem::path& data_dir);

    void register_layer();

    bool is_open() const { return open_; }
    int page() const { return page_; }
    QString dots() const;
    QString primary_text() const;
    bool skip_shown() const { return page_ < PAGES - 1; }

    // Writes the marker; a failure is ignored.
    void mark_done();
    // Shows page 1; focus goes to its next button.
    void open();

    Q_INVOKABLE void advance();
    // Closes the introduction (skip, the last page's button, or back on any page).
    Q_INVOKABLE void finish();
    void back_action() { finish(); }

signals:
    void changed();
    void finished();

private:
    Navigator& navigator_;
    std::filesystem::path data_dir_;
    bool open_ = false;
    int page_ = 0;
};

} // namespace tallowick::app
