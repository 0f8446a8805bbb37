#include "strategy/solvers/solvers_pushfold.h"

#include <algorithm>
#include <cmath>

namespace tallowick::pushfold_solver {

Matchups Matchups::from_cache(const PreflopEquity& cache)
{
    constexpr int K = hand_class::CLASS_COUNT;
    Matchups m;
    m.classes = K;
    m.weight.resize(K * K);
    m.equity.resize(K * K);
    for (int h = 0; h < K; ++h)
        for (int j = 0; j < K; ++j) {
            m.weight[static_cast<std::size_t>(h * K + j)] = cache.class_weight(h, j);
            m.equity[static_cast<std::size_t>(h * K + j)] = cache.class_equity(h, j);
        }
    return m;
}

double blind_of(int players, int order)
{
    if (players == 2)
        return order == 0 ? 0.5 : 1.0;
    if (order == players - 2)
        return 0.5;
    if (order == players - 1)
        return 1.0;
    return 0.0;
}

namespace {

constexpr double BLINDS = 1.5;

// The game after order `shover` moves all in (or would): its chance weights and payoffs.
class Subgame {
public:
    Subgame(const Matchups& m, int players, double depth, int shover)
        : m_(m)
        , k_(static_cast<std::size_t>(m.classes))
        , players_(players)
        , depth_(depth)
        , shover_(shover)
        , callers_(players - 1 - shover)
        , total_(k_, 0.0)
    {
        for (std::size_t h = 0; h < k_; ++h)
            for (std::size_t j = 0; j < k_; ++j)
                total_[h] += w(h, j);
        for (double t : total_)
            chance_ += t;
    }

    int callers() const { return callers_; }
    double chance() const { return chance_; }
    double hand_share(std::size_t h) const { return total_[h] / chance_; }

    // EV of the shove for every class of the shover, given the callers' strategies.
    std::vector<double> shove_values(const std::vector<std::vector<double>>& call) const
    {
        const double own = depth_ - blind_of(players_, shover_);
        std::vector<double> out(k_, 0.0);
        for (std::size_t h = 0; h < k_; ++h) {
            double nobody = 1.0;
            double ev = 0.0;
            for (int c = 0; c < callers_; ++c) {
                const double pot = pot_with(c);
                const std::vector<double>& s = call[static_cast<std::size_t>(c)];
                double calls = 0.0;
                double called_value = 0.0;
                for (std::size_t j = 0; j < k_; ++j) {
                    const double weight = w(h, j) * s[j];
                    calls += weight;
                    called_value += weight * (e(h, j) * pot - own);
                }
                if (total_[h] > 0.0) {
                    calls /= total_[h];
                    called_value /= total_[h];
                }
                ev += nobody * called_value;
                nobody *= 1.0 - calls;
            }
            out[h] = ev + nobody * BLINDS;
        }
        return out;
    }

    // For caller `c` (0 = the first seat after the shover): per class the chance-weighted
    // value of calling summed over the shover's classes (`value`) and the weight of reaching
    // the decision (`reach`), given the shover's and the earlier callers' strategies.
    void call_values(const std::vector<double>& push, const std::vector<std::vector<double>>& call,
        int c, std::vector<double>& value, std::vector<double>& reach) const
    {
        const double pot = pot_with(c);
        const double own = depth_ - blind_of(players_, shover_ + 1 + c);
        std::vector<double> before(k_, 0.0);
        for (std::size_t h = 0; h < k_; ++h) {
            double r = push[h];
            for (int b = 0; b < c && r > 0.0; ++b) {
                double calls = 0.0;
                const std::vector<double>& s = call[static_cast<std::size_t>(b)];
                for (std::size_t j = 0; j < k_; ++j)
                    calls += w(h, j) * s[j];
                r *= 1.0 - (total_[h] > 0.0 ? calls / total_[h] : 0.0);
            }
            before[h] = r;
        }
        value.assign(k_, 0.0);
        reach.assign(k_, 0.0);
        for (std::size_t j = 0; j < k_; ++j)
            for (std::size_t h = 0; h < k_; ++h) {
                const double weight = w(h, j) * before[h];
                reach[j] += weight;
                value[j] += weight * ((1.0 - e(h, j)) * pot - own);
            }
    }

private:
    double w(std::size_t h, std::size_t j) const { return m_.weight[h * k_ + j]; }
    double e(std::size_t h, std::size_t j) const { return m_.equity[h * k_ + j]; }
    // Final pot when caller `c` calls: both stacks plus the blinds of the seats out of it.
    double pot_with(int c) const
    {
        return 2.0 * depth_ + BLINDS - blind_of(players_, shover_)
            - blind_of(players_, shover_ + 1 + c);
    }

    const Matchups& m_;
    std::size_t k_;
    int players_;
    double depth_;
    int shover_;
    int callers_;
    std::vector<double> total_;
    double chance_ = 0.0;
};

struct SubgameEvaluation {
    std::vector<double> push_margin;
    std::vector<std::vector<double>> call_margin;
    double exploitability = 0.0;
};

SubgameEvaluation evaluate_subgame(
    const Subgame& g, const std::vector<double>& push, const std::vector<std::vector<double>>& call)
{
    SubgameEvaluation out;
    out.push_margin = g.shove_values(call);
    const std::size_t k = push.size();
    double gain = 0.0;
    for (std::size_t h = 0; h < k; ++h)
        gain
            += g.hand_share(h) * (std::max(0.0, out.push_margin[h]) - push[h] * out.push_margin[h]);
    const std::vector<double> everything(k, 1.0);
    for (int c = 0; c < g.callers(); ++c) {
        std::vector<double> value;
        std::vector<double> reach;
        g.call_values(push, call, c, value, reach);
        std::vector<double> margin(k, 0.0);
        for (std::size_t j = 0; j < k; ++j) {
            gain += (std::max(0.0, value[j]) - call[static_cast<std::size_t>(c)][j] * value[j])
                / g.chance();
            margin[j] = reach[j] > 1e-12 ? value[j] / reach[j] : 0.0;
        }
        // A class that never reaches the decision still gets a margin: against the shover's
        // whole range with nobody calling before, so the table has a figure for every hand.
        std::vector<double> fallback_value;
        std::vector<double> fallback_reach;
        bool fallback_ready = false;
        for (std::size_t j = 0; j < k; ++j) {
            if (reach[j] > 1e-12)
                continue;
            if (!fallback_ready) {
                g.call_values(everything, {}, 0, fallback_value, fallback_reach);
                fallback_ready = true;
            }
            margin[j] = fallback_reach[j] > 0.0 ? fallback_value[j] / fallback_reach[j] : 0.0;
        }
        out.call_margin.push_back(std::move(margin));
    }
    out.exploitability = gain;
    return out;
}

// Regret matching+ on a two-action information set whose fold value is 0.
struct RegretPair {
    double push = 0.0;
    double fold = 0.0;
    double strategy() const
    {
        const double sum = push + fold;
        return sum > 0.0 ? push / sum : 0.5;
    }
    void update(double sigma, double value)
    {
        push = std::max(0.0, push + (1.0 - sigma) * value);
        fold = std::max(0.0, fold - sigma * value);
    }
};

struct SubgameSolution {
    std::vector<double> push;
    std::vector<std::vector<double>> call;
    int iterations = 0;
};

SubgameSolution solve_subgame(const Subgame& g, std::size_t k, const Options& options)
{
    const auto callers = static_cast<std::size_t>(g.callers());
    std::vector<RegretPair> push_regret(k);
    std::vector<std::vector<RegretPair>> call_regret(callers, std::vector<RegretPair>(k));
    std::vector<double> push(k, 0.5);
    std::vector<std::vector<double>> call(callers, std::vector<double>(k, 0.5));
    std::vector<double> push_sum(k, 0.0);
    std::vector<std::vector<double>> call_sum(callers, std::vector<double>(k, 0.0));
    double weight_sum = 0.0;
    SubgameSolution out;
    const auto average = [&] {
        out.push.assign(k, 0.0);
        out.call.assign(callers, std::vector<double>(k, 0.0));
        for (std::size_t h = 0; h < k; ++h) {
            out.push[h] = push_sum[h] / weight_sum;
            for (std::size_t c = 0; c < callers; ++c)
                out.call[c][h] = call_sum[c][h] / weight_sum;
        }
    };
    std::vector<double> value;
    std::vector<double> reach;
    for (int t = 1; t <= options.max_iterations; ++t) {
        // Alternating updates: the shover first, then each caller in turn against the newest
        // strategies of the others. The average is weighted linearly by iteration (CFR+).
        const double weight = t;
        for (std::size_t h = 0; h < k; ++h)
            push_sum[h] += weight * push[h];
        const std::vector<double> shove = g.shove_values(call);
        for (std::size_t h = 0; h < k; ++h) {
            push_regret[h].update(push[h], g.hand_share(h) * shove[h]);
            push[h] = push_regret[h].strategy();
        }
        for (std::size_t c = 0; c < callers; ++c) {
            for (std::size_t j = 0; j < k; ++j)
                call_sum[c][j] += weight * call[c][j];
            g.call_values(push, call, static_cast<int>(c), value, reach);
            for (std::size_t j = 0; j < k; ++j) {
                call_regret[c][j].update(call[c][j], value[j] / g.chance());
                call[c][j] = call_regret[c][j].strategy();
            }
        }
        weight_sum += weight;
        out.iterations = t;
        if (t % options.check_every == 0 || t == options.max_iterations) {
            average();
            if (evaluate_subgame(g, out.push, out.call).exploitability <= options.target)
                return out;
        }
    }
    average();
    return out;
}

} // namespace

Evaluation evaluate(const Matchups& m, const Profile& profile)
{
    Evaluation out;
    const int n = profile.players;
    double reached = 1.0; // chance that every order before the shover folded
    for (int i = 0; i < n - 1; ++i) {
        const Subgame g(m, n, profile.depth, i);
        const auto& push = profile.push[static_cast<std::size_t>(i)];
        SubgameEvaluation e = evaluate_subgame(g, push, profile.call[static_cast<std::size_t>(i)]);
        out.exploitability += reached * e.exploitability;
        out.push_margin.push_back(std::move(e.push_margin));
        out.call_margin.push_back(std::move(e.call_margin));
        double folds = 0.0;
        for (std::size_t h = 0; h < push.size(); ++h)
            folds += g.hand_share(h) * (1.0 - push[h]);
        reached *= folds;
    }
    return out;
}

Solution solve(const Matchups& m, int players, double depth, const Options& options)
{
    Solution out;
    out.profile.players = players;
    out.profile.depth = depth;
    const auto k = static_cast<std::size_t>(m.classes);
    for (int i = 0; i < players - 1; ++i) {
        const Subgame g(m, players, depth, i);
        SubgameSolution s = solve_subgame(g, k, options);
        out.iterations = std::max(out.iterations, s.iterations);
        out.profile.push.push_back(std::move(s.push));
        out.profile.call.push_back(std::move(s.call));
    }
    out.evaluation = evaluate(m, out.profile);
    return out;
}

Profile quantised(const Profile& profile, int steps)
{
    Profile out = profile;
    const auto round
        = [steps](double f) { return std::round(std::clamp(f, 0.0, 1.0) * steps) / steps; };
    for (auto& row : out.push)
        for (double& f : row)
            f = round(f);
    for (auto& rows : out.call)
        for (auto& row : rows)
            for (double& f : row)
                f = round(f);
    return out;
}

} // namespace tallowick::pushfold_solver
