#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <string>
#include <vector>

#include "records/opponent_profiles.h"

namespace tallowick::app {

// The body of the settings' opponents page: pick a computer seat, name it, give it a level (or
// let it follow the default) and a style, and read what the levels mean and how they were
// measured. It edits copies; the settings screen fills it, reads the lists back when the user
// saves and drops them on cancel. Every edit raises `edited`.
class OpponentEditor : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the settings screen")
    Q_PROPERTY(int count READ count NOTIFY rendered)
    Q_PROPERTY(int selected READ selected NOTIFY rendered)
    Q_PROPERTY(int default_level READ default_level NOTIFY rendered)
    // One entry per seat 1..5: {seat, name, label, shown}.
    Q_PROPERTY(QVariantList roster READ roster NOTIFY rendered)
    Q_PROPERTY(QString heading READ heading NOTIFY rendered)
    Q_PROPERTY(QString detail READ detail NOTIFY rendered)
    Q_PROPERTY(QString name READ name NOTIFY rendered)
    Q_PROPERTY(int level_index READ level_index NOTIFY rendered)
    Q_PROPERTY(int style_index READ style_index NOTIFY rendered)
    Q_PROPERTY(QString description READ description NOTIFY rendered)
    Q_PROPERTY(QStringList level_items READ level_items CONSTANT)
    Q_PROPERTY(QStringList style_items READ style_items CONSTANT)
    Q_PROPERTY(bool evaluation_shown READ evaluation_shown NOTIFY evaluation_changed)
    Q_PROPERTY(QString evaluation_text READ evaluation_text CONSTANT)

public:
    // The roster shows at most this many computer seats (a table has at most six seats).
    static constexpr int ROSTER = 5;

    // `evaluation` is the published evaluation block, built from the evidence file.
    explicit OpponentEditor(QString evaluation, QObject* parent = nullptr);

    // Takes the lists to edit: names (already normalised) first, then the profiles (normalised
    // here), the table size (2..6) and the default level (0..2). The selection stays, limited to
    // the seats shown.
    void set_names(std::vector<std::string> names);
    void fill(const std::vector<Profile>& profiles, int players, int default_level);
    void set_default_level(int level);

    const std::vector<Profile>& profiles() const { return profiles_; }
    // The names as typed (not yet cleaned).
    const std::vector<std::string>& names() const { return names_; }

    int count() const { return count_; }
    int selected() const { return selected_; }
    int default_level() const { return default_level_; }
    QVariantList roster() const;
    QString heading() const;
    QString detail() const;
    QString name() const;
    int level_index() const;
    int style_index() const;
    QString description() const;
    QStringList level_items() const;
    QStringList style_items() const;
    bool evaluation_shown() const { return evaluation_shown_; }
    QString evaluation_text() const { return evaluation_; }
    // The label of a seat's resolved profile, e.g. "标准 · 均衡".
    QString label(int seat) const;

    Q_INVOKABLE void select(int seat);
    Q_INVOKABLE void set_name(const QString& text);
    // k = 0 follows the default; 1..3 picks a level.
    Q_INVOKABLE void choose_level(int index);
    Q_INVOKABLE void choose_style(int index);
    // Every one of the eight slots follows the default level, the seats not shown too.
    Q_INVOKABLE void follow_default_everywhere();
    Q_INVOKABLE void toggle_evaluation();

signals:
    void rendered();
    void edited();
    void evaluation_changed();

private:
    Profile& current() { return profiles_[static_cast<std::size_t>(selected_ - 1)]; }
    const Profile& current() const { return profiles_[static_cast<std::size_t>(selected_ - 1)]; }

    QString evaluation_;
    std::vector<Profile> profiles_;
    std::vector<std::string> names_;
    int count_ = 2;
    int default_level_ = 1;
    int selected_ = 1;
    bool evaluation_shown_ = false;
};

} // namespace tallowick::app
