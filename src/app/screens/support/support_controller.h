#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <filesystem>

namespace tallowick::app {

class Navigator;

// The support center: help topics of questions and answers, the licence page, the download
// page in the external browser and the diagnostics text for problem reports. It raises
// `destination` with "academy" (the learning path) or "data" (the settings' data page); the
// shell hides it and opens that place. Nothing here uses the network.
class SupportController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the shell")
    Q_PROPERTY(bool open READ is_open NOTIFY open_changed)
    // -1 the overview, 0 … 6 a topic, LICENCE_PAGE the licences.
    Q_PROPERTY(int topic READ topic NOTIFY page_changed)
    Q_PROPERTY(QString title READ title NOTIFY page_changed)
    Q_PROPERTY(QString caption READ caption NOTIFY page_changed)
    Q_PROPERTY(QString status READ status NOTIFY status_changed)
    Q_PROPERTY(QString version_heading READ version_heading CONSTANT)
    // One map per topic: title, subtitle, icon.
    Q_PROPERTY(QVariantList topics READ topics CONSTANT)
    // The current topic's cards: question, answer, expanded, header.
    Q_PROPERTY(QVariantList cards READ cards NOTIFY cards_changed)
    Q_PROPERTY(bool academy_shown READ academy_shown NOTIFY page_changed)
    Q_PROPERTY(bool data_shown READ data_shown NOTIFY page_changed)
    // The licence page's sections: heading, paragraphs, expanded.
    Q_PROPERTY(QVariantList licences READ licences NOTIFY licences_changed)

public:
    static constexpr int LICENCE_PAGE = 7;
    static constexpr const char* STATUS_OFFLINE = "游戏不联网；官网链接由外部浏览器打开。";
    static constexpr const char* STATUS_COPIED = "已复制版本与系统摘要；请另附复现步骤。";
    // The product's download page, opened in the external browser only.
    static constexpr const char* DOWNLOAD_PAGE = "https://tallowick.example.org/download";

    SupportController(Navigator& navigator, std::filesystem::path data_dir,
        QObject* parent = nullptr);

    void register_layer();
    // Whether the data destination leads anywhere (the settings screen exists).
    void set_data_offered(bool offered) { data_offered_ = offered; }
    // Where the download button leads; a setting of the installation.
    void set_download_page(const QUrl& address) { download_page_ = address; }

    bool is_open() const { return open_; }
    int topic() const { return topic_; }
    QString title() const;
    QString caption() const;
    QString status() const { return status_; }
    QString version_heading() const;
    QVariantList topics() const;
    QVariantList cards() const;
    bool academy_shown() const;
    bool data_shown() const;
    QVariantList licences() const;
    QUrl download_page() const { return download_page_; }

    // The topic's own icon, or the generic help icon when its image is not in the resources.
    static QString icon_for(const QString& name);
    // A topic's answer with the installation's figures filled in.
    QString answer(int topic, int pair) const;

    Q_INVOKABLE void open();
    // Opens straight on a topic (the table menu's help), the overview underneath.
    void open_topic(int index);
    Q_INVOKABLE void show_topic(int index);
    Q_INVOKABLE void show_licences();
    Q_INVOKABLE void toggle(int card);
    Q_INVOKABLE void toggle_licence(int section);
    Q_INVOKABLE void back_action();
    Q_INVOKABLE void go(const QString& name);
    Q_INVOKABLE void open_download_page();
    // "Tallowick <version>", the system, Qt, the renderer and the window size, then the three
    // lines a report fills in.
    Q_INVOKABLE QString diagnostics() const;
    // The diagnostics text went onto the clipboard.
    Q_INVOKABLE void copied();

signals:
    void open_changed();
    void page_changed();
    void status_changed();
    void cards_changed();
    void licences_changed();
    void closed();
    void destination(const QString& name);
    // The external browser was asked to open `address` (false when it could not).
    void download_page_opened(const QUrl& address, bool opened);

private:
    void set_page(int topic);
    void set_status(const QString& text);
    QString filled(QString text) const;

    Navigator& navigator_;
    std::filesystem::path data_dir_;
    bool data_offered_ = false;
    QUrl download_page_;
    bool open_ = false;
    int topic_ = -1;
    QString status_;
    QVector<bool> expanded_;
    QVector<bool> licence_expanded_;
    mutable QVariantList licence_cache_;
    QString calibration_, arena_;
};

} // namespace tallowick::app
