#include "app/screens/resume_choice/resume_choice_controller.h"

#include "app/services/table_session.h"
#include "app/shell/navigator.h"

namespace tallowick::app {

ResumeChoiceController::ResumeChoiceController(
    TableSession& session, Navigator& navigator, QObject* parent)
    : QObject(parent)
    , session_(session)
    , navigator_(navigator)
{
}

void ResumeChoiceController::register_layer()
{
    navigator_.add_layer({ "home", [this] { return open_; }, [this] { navigator_.ask_to_quit(); },
        "resume_choice", "resume_primary" });
}

bool ResumeChoiceController::offer()
{
    const TableSession::SavedTable saved = session_.check_saved_table();
    possible_ = saved.possible;
    text_ = QString::fromStdString(saved.text);
    open_ = saved.exists;
    emit changed();
    if (open_)
        navigator_.sync();
    return open_;
}

void ResumeChoiceController::dismiss()
{
    if (!open_)
        return;
    open_ = false;
    emit changed();
}

void ResumeChoiceController::resume()
{
    if (!session_.can_resume())
        return;
    const std::string failure = session_.resume();
    if (!failure.empty()) {
        possible_ = false;
        text_ = QString::fromStdString(failure);
        emit changed();
    }
}

void ResumeChoiceController::new_table()
{
    if (!open_ || navigator_.confirm_open())
        return;
    dismiss();
    emit lobby_requested();
}

} // namespace tallowick::app
