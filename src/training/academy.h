#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_util.h"

namespace tallowick {

// The academy: a fixed course of twelve short multiple-choice lessons on the ideas the coach
// uses, and the rules that record answers in the training profile under the key "academy".
//
// The course itself is constant data. The answer record is part of the training profile
// document, so every operation here reads or changes that document and leaves persistence to
// the training store, which hands in its `data` and its `save`.
struct Academy {
    static constexpr int LESSON_COUNT = 12;
    static constexpr int QUESTIONS_PER_LESSON = 5;
    static constexpr int CHOICE_COUNT = 3;
    static constexpr int QUESTION_COUNT = LESSON_COUNT * QUESTIONS_PER_LESSON;
    // Bounds of a stored answer entry, checked when a profile is loaded or imported.
    static constexpr std::int64_t MAX_TRIES = 100000;
    static constexpr std::size_t MAX_DATE_LENGTH = 40;

    // Refusals of `answer`, shown by the screen that asked.
    static constexpr std::string_view NO_SUCH_QUESTION = "题目不存在";
    static constexpr std::string_view NO_CHOICE = "请选择一个答案";
    // `answer` was handed something other than a profile object; the store never does this.
    static constexpr std::string_view NO_PROFILE = "训练档案不可用";

    struct Question {
        std::string_view prompt;
        std::array<std::string_view, CHOICE_COUNT> choices;
        // Index of the right choice, 0 .. CHOICE_COUNT - 1.
        int correct;
        // The explanation shown after an answer, right or wrong.
        std::string_view reason;
    };

    struct Lesson {
        std::string_view id;
        std::string_view title;
        std::string_view subtitle;
        // One of the four training topics; the lesson's closing card offers practice on it.
        std::string_view topic;
        std::array<Question, QUESTIONS_PER_LESSON> questions;
    };

    // The course, in teaching order.
    static const std::array<Lesson, LESSON_COUNT> LESSONS;

    // "<lesson id>:<question index>", for example "start:0". Indices must be in range.
    static std::string question_id(int lesson, int question);
    // All 60 question ids, lesson by lesson, question by question.
    static std::vector<std::string> question_ids();

    // The rule for the stored "academy" record, used when a profile is loaded or imported: an
    // object of at most 60 entries keyed by known question ids, each an object with a boolean
    // `correct`, a whole-number `tries` in 1..100000, a `date` text of at most 40 characters
    // and, when present, a boolean `missed`.
    static bool valid(const Json& value);

    // Progress over the whole training profile `data`:
    //   lessons   — lessons whose five questions have all been answered right;
    //   questions — questions answered right at least once;
    //   next      — the first lesson with a question not yet right (the last lesson when none);
    //   today     — practice attempts (`data.attempts`) whose date begins with `today`.
    // `today` is a local date "YYYY-MM-DD"; the first form uses the device's current one.
    static Json progress(const Json& data);
    static Json progress(const Json& data, std::string_view today);

    // The review list: ids, in course order, of questions whose entry has `missed` true or,
    // in entries written before that flag existed, more than one try.
    static std::vector<std::string> missed(const Json& data);

    // Records one answer in the profile `data` and saves it. The training store calls this with
    // its own document and its `save()` (true when the profile reached the disk).
    //
    // A question goes on the review list when it is answered wrong, and stays there after a
    // later right answer; only a right answer with `review_first_try` set (the first try during
    // a review of missed questions) takes it off. `now` gives the local date and time text
    // stored with the entry; tests pass a fixed one.
    //
    // Returns {correct, reason, saved}, or {error} with nothing changed and nothing saved
    // when the lesson, question or choice is out of range.
    static Json answer(Json& data, const std::function<bool()>& save, int lesson, int question,
        int choice, bool review_first_try = false,
        const std::function<std::string()>& now = local_now);

    // Local date and time as "YYYY-MM-DDTHH:MM:SS" for a moment, and for the present.
    static std::string local_date_time(std::time_t moment);
    static std::string local_now();
    // The date part of `local_now`: "YYYY-MM-DD".
    static std::string local_today();
};

} // namespace tallowick
