#include "app/screens/onboarding/onboarding_controller.h"

#include <system_error>

#include "app/shell/navigator.h"
#include "base/atomic_file.h"
#include "records/history.h"
#include "records/preferences.h"

namespace tallowick::app {

namespace {

void write_marker(const std::filesystem::path& data_dir)
{
    if (data_dir.empty())
        return;
    std::error_code ignored;
    std::filesystem::create_directories(data_dir, ignored);
    (void)write_file_atomically(data_dir / OnboardingController::MARKER, "1");
}

bool holds_a_file(const std::filesystem::path& directory)
{
    std::error_code error;
    std::filesystem::directory_iterator it(directory, error);
    return !error && it != std::filesystem::directory_iterator();
}

} // namespace

OnboardingController::OnboardingController(
    Navigator& navigator, std::filesystem::path data_dir, QObject* parent)
    : QObject(parent)
    , navigator_(navigator)
    , data_dir_(std::move(data_dir))
{
}

bool OnboardingController::needed(const std::filesystem::path& data_dir)
{
    std::error_code error;
    if (std::filesystem::exists(data_dir / MARKER, error))
        return false;
    if (std::filesystem::exists(data_dir / Preferences::FILE_NAME, error)
        || holds_a_file(data_dir / History::DIRECTORY)) {
        write_marker(data_dir);
        return false;
    }
    return true;
}

void OnboardingController::register_layer()
{
    navigator_.add_layer({ "onboarding", [this] { return open_; }, [this] { back_action(); },
        "onboarding", "onboarding_next" });
}

QString OnboardingController::dots() const
{
    QStringList marks;
    for (int page = 0; page < PAGES; ++page)
        marks << (page == page_ ? QStringLiteral("●") : QStringLiteral("○"));
    return marks.join(QStringLiteral("  "));
}

QString OnboardingController::primary_text() const
{
    return page_ == PAGES - 1 ? QStringLiteral("开始使用") : QStringLiteral("下一步");
}

void OnboardingController::mark_done()
{
    write_marker(data_dir_);
}

void OnboardingController::open()
{
    page_ = 0;
    open_ = true;
    emit changed();
    navigator_.sync();
}

void OnboardingController::advance()
{
    if (!open_)
        return;
    if (page_ == PAGES - 1) {
        finish();
        return;
    }
    ++page_;
    emit changed();
    navigator_.sync();
}

void OnboardingController::finish()
{
    if (!open_)
        return;
    mark_done();
    open_ = false;
    emit changed();
    emit finished();
}

} // namespace tallowick::app
