/*
 * Holds scheduled callbacks in a pool of reusable entries and fires the due ones each time a slot
 * is run. Scheduling goes through Add, which fills an entry and queues an index-and-generation
 * pair on the slot; Run snapshots the eligible pairs, sorts them, calls them and then prunes the
 * dead ones. Releasing an entry changes its generation, so old tickets and queued pairs stop
 * matching without being searched for. Eligibility is judged against _times and the per-slot pass
 * counts, so the clocks must be set before Run. Disposable handles reach the scheduler through a
 * shared cell that its destructor nulls.
 */
#include "reactive/Scheduler.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace rx {

namespace {
// The result indexes arrays of Slot::Count elements, so Count itself must not be passed to
// scheduling or running calls.
int SlotIndex(Slot s) {
    return static_cast<int>(s);
}

const char* SlotName(Slot s) {
    switch (s) {
        case Slot::FrameStart:
            return "FrameStart";
        case Slot::FixedBeforeSimulation:
            return "FixedBeforeSimulation";
        case Slot::FixedAfterSimulation:
            return "FixedAfterSimulation";
        case Slot::Update:
            return "Update";
        case Slot::Routines:
            return "Routines";
        case Slot::Tweens:
            return "Tweens";
        case Slot::EndOfFrame:
            return "EndOfFrame";
        case Slot::Count:
            break;
    }
    return "?";
}

// The only ambient pointer of the reactive layer; it points into whoever owns the scheduler (see the header).
thread_local Scheduler* t_current = nullptr;

class TicketDisposable final : public DisposableState {
public:
    TicketDisposable(std::weak_ptr<Scheduler*> scheduler, Scheduler::Ticket ticket)
        : _scheduler(std::move(scheduler)), _ticket(ticket) {}

protected:
    void DisposeImpl() override {
        // Two checks are needed: the lock fails once the cell is gone, while a null pointer inside
        // it means the destructor is already under way, for example when a dropped callback owns
        // this handle.
        if (auto s = _scheduler.lock(); s && *s)
            (*s)->Cancel(_ticket);
    }

private:
    std::weak_ptr<Scheduler*> _scheduler;
    Scheduler::Ticket _ticket;
};
}  // namespace

void Scheduler::PrintUnhandledError(std::string_view routineName, std::exception_ptr error) {
    std::string what = "unknown exception";
    try {
        // Rethrowing is how the stored exception's type is recovered; a null pointer skips it and
        // keeps the default text.
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    // A string_view need not be null-terminated, so its length is passed as the precision.
    std::fprintf(stderr, "Unhandled error in %.*s: %s\n", static_cast<int>(routineName.size()),
                 routineName.data(), what.c_str());
}

Scheduler::Scheduler() : _self(std::make_shared<Scheduler*>(this)) {}

Scheduler::~Scheduler() {
    // Bound tasks are cancelled while the scheduler still works (their waits cancel their tickets).
    _lifetime.End();
    *_self = nullptr;
    if (t_current == this)
        t_current = nullptr;
    // Drop the callbacks one by one with every entry already dead, so that whatever their captures do when
    // destroyed (cancel a ticket, drop the last handle of something) finds a consistent scheduler.
    std::vector<Callback> doomed;
    doomed.reserve(_entries.size());
    for (Entry& e : _entries) {
        e.live = false;
        if (e.fn)
            doomed.push_back(std::move(e.fn));
    }
    // Emptied here, while the members are still alive, because captures may call back into the
    // scheduler as they are destroyed.
    doomed.clear();
}

Scheduler* Scheduler::TryCurrent() {
    return t_current;
}

Scheduler& Scheduler::Current() {
    if (!t_current)
        throw std::logic_error(
            "rx::Scheduler::Current: no scheduler is installed (use Scheduler::CurrentScope)");
    return *t_current;
}

Scheduler* Scheduler::InstallCurrent(Scheduler* scheduler) {
    Scheduler* previous = t_current;
    t_current = scheduler;
    return previous;
}

Scheduler::CurrentScope::CurrentScope(Scheduler& scheduler) : _previous(t_current) {
    t_current = &scheduler;
}

// Writes back the pointer saved at construction, so scopes on one thread must end in reverse order
// of creation.
Scheduler::CurrentScope::~CurrentScope() {
    t_current = _previous;
}

void Scheduler::SetUnhandledErrorSink(UnhandledErrorSink sink) {
    _errorSink = std::move(sink);
}

void Scheduler::ReportUnhandledError(std::string_view routineName, std::exception_ptr error) const {
    if (_errorSink)
        _errorSink(routineName, std::move(error));
    else
        PrintUnhandledError(routineName, std::move(error));
}

// The frame number must grow between frames, since next-frame waits and timers are held back by
// comparing against it.
void Scheduler::BeginFrame(const FrameTimes& times) {
    _times = times;
}

Scheduler::Ticket Scheduler::Add(Slot slot, Kind kind, Callback fn, TimeDomain domain, double due,
                                 double period) {
    std::uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_entries.size());
        _entries.emplace_back();
    }
    // Taken only after the pool may have grown, because emplace_back can move the entries.
    Entry& e = _entries[index];
    e.fn = std::move(fn);
    e.seq = _nextSeq++;
    e.kind = kind;
    e.domain = domain;
    e.slot = slot;
    e.due = due;
    e.period = period;
    e.minFrame = _times.frame + 1;
    // Run raises the count before it calls anything. During pass 5, or between passes 5 and 6,
    // this gives 6, so the entry waits for the next pass even if that comes in the same frame.
    e.minPass = _passCount[SlotIndex(slot)] + 1;
    e.live = true;
    _slotQueues[SlotIndex(slot)].push_back({index, e.generation});
    return {index, e.generation};
}

Scheduler::Ticket Scheduler::Every(Slot slot, Callback fn) {
    return Add(slot, Kind::Every, std::move(fn), TimeDomain::Game, 0, 0);
}

Scheduler::Ticket Scheduler::Once(Slot slot, Callback fn) {
    return Add(slot, Kind::Once, std::move(fn), TimeDomain::Game, 0, 0);
}

Scheduler::Ticket Scheduler::NextFrame(Slot slot, Callback fn) {
    return Add(slot, Kind::NextFrame, std::move(fn), TimeDomain::Game, 0, 0);
}

// A negative delay counts as zero. At game time 10, a delay of 2.5 gives a due time of 12.5.
Scheduler::Ticket Scheduler::After(TimeDomain domain, double seconds, Callback fn, Slot slot) {
    return Add(slot, Kind::After, std::move(fn), domain, _times.Now(domain) + std::max(0.0, seconds), 0);
}

Scheduler::Ticket Scheduler::Interval(TimeDomain domain, double period, Callback fn, Slot slot) {
    period = std::max(0.0, period);
    return Add(slot, Kind::Interval, std::move(fn), domain, _times.Now(domain) + period, period);
}

void Scheduler::Release(std::uint32_t index) {
    Entry& e = _entries[index];
    e.live = false;
    e.fn = nullptr;
    // Generation 0 means no ticket, so a counter that wraps to 0 moves on to 1.
    if (++e.generation == 0)
        e.generation = 1;
    _free.push_back(index);
}

void Scheduler::Cancel(Ticket& ticket) {
    if (ticket && ticket.index < _entries.size()) {
        Entry& e = _entries[ticket.index];
        // A stale ticket whose entry now serves another callback fails the generation test and
        // leaves that callback alone. The queued pair stays behind until the slot's next Run
        // prunes it.
        if (e.live && e.generation == ticket.generation)
            Release(ticket.index);
    }
    ticket = {};
}

// Needs no bounds check for queued pairs: they come from Add and the pool never shrinks.
bool Scheduler::IsLive(QueuedRef ref) const {
    const Entry& e = _entries[ref.index];
    return e.live && e.generation == ref.generation;
}

bool Scheduler::IsPending(Ticket ticket) const {
    return ticket && ticket.index < _entries.size() && IsLive({ticket.index, ticket.generation});
}

// Streams and one-shot waits go by pass number, so three fixed steps in a frame give an Every
// callback three calls. The other kinds go by frame number, and timers also need their clock to
// reach the due time.
bool Scheduler::Eligible(const Entry& e, std::uint64_t pass) const {
    switch (e.kind) {
        case Kind::Every:
        case Kind::Once:
            return e.minPass <= pass;
        case Kind::NextFrame:
            return _times.frame >= e.minFrame;
        case Kind::After:
        case Kind::Interval:
            return _times.frame >= e.minFrame && _times.Now(e.domain) >= e.due;
    }
    return false;
}

void Scheduler::Run(Slot slot) {
    if (_running)
        throw std::logic_error("rx::Scheduler::Run is not re-entrant");
    _running = true;
    // Resets the state even when an exception leaves Run, so that later passes are not refused.
    struct RunningGuard {
        Scheduler& s;
        ~RunningGuard() {
            s._scratch.clear();
            s._running = false;
        }
    } guard{*this};
    auto& queue = _slotQueues[SlotIndex(slot)];
    const std::uint64_t pass = ++_passCount[SlotIndex(slot)];

    // Snapshot of what is due now; anything scheduled by the callbacks below waits for a later pass.
    _scratch.clear();
    for (const QueuedRef& ref : queue) {
        if (IsLive(ref) && Eligible(_entries[ref.index], pass))
            _scratch.push_back(ref);
    }
    // Streams and waits in scheduling order first, then timers by due time (then scheduling order).
    std::sort(_scratch.begin(), _scratch.end(), [this](QueuedRef a, QueuedRef b) {
        const Entry& x = _entries[a.index];
        const Entry& y = _entries[b.index];
        // Example: a stream with seq 9, a timer due at 3.0 with seq 2 and one due at 2.5 with seq
        // 5 run in the order 9, 5, 2.
        const bool tx = x.kind == Kind::After || x.kind == Kind::Interval;
        const bool ty = y.kind == Kind::After || y.kind == Kind::Interval;
        if (tx != ty)
            return !tx;
        if (tx && x.due != y.due)
            return x.due < y.due;
        // Sequence numbers differ between entries, so the order is fully determined although
        // std::sort is not stable.
        return x.seq < y.seq;
    });

    for (std::size_t i = 0; i < _scratch.size(); ++i) {
        const QueuedRef ref = _scratch[i];
        if (!IsLive(ref))
            continue;  // cancelled by an earlier callback of this pass
        Entry& e = _entries[ref.index];
        // The callback is moved out before it runs: it may schedule (growing the pool) or cancel itself.
        Callback fn = std::move(e.fn);
        // Kept in a local because the entry reference may dangle once the callback has grown the
        // pool.
        const bool repeating = e.kind == Kind::Every || e.kind == Kind::Interval;
        if (repeating) {
            if (e.kind == Kind::Interval) {
                // Keep the period's grid; after a long stall, skip the missed ticks instead of bursting.
                e.due += e.period;
                // With period 1 and due 5.0, running at 5.3 gives 6.0. Running at 8.4 also gives
                // 6.0, which has passed, so the next due time becomes 9.4 and the grid restarts
                // from there.
                if (e.due <= _times.Now(e.domain) && e.period > 0)
                    e.due = _times.Now(e.domain) + e.period;
                // Stops a second pass of the slot in this frame from firing it again.
                e.minFrame = _times.frame + 1;
            }
        } else {
            // Freed before the call, so the callback sees its own ticket as finished and anything
            // it schedules may reuse the entry.
            Release(ref.index);
        }
        try {
            fn();
        } catch (...) {
            // One failing callback must not starve the rest of the pass; a repeating one stays scheduled.
            std::string name = "scheduled callback (";
            name += SlotName(slot);
            name += ")";
            ReportUnhandledError(name, std::current_exception());
        }
        // Looks the entry up afresh. If the callback cancelled itself, the entry may already hold
        // a new callback, which the generation test keeps from being overwritten.
        if (repeating && IsLive(ref))
            _entries[ref.index].fn = std::move(fn);
    }
    std::erase_if(queue, [this](QueuedRef ref) { return !IsLive(ref); });
}

Disposable Scheduler::Wrap(Ticket ticket) {
    return Disposable(std::make_shared<TicketDisposable>(_self, ticket));
}

Disposable Scheduler::EveryDisposable(Slot slot, Callback fn) {
    return Wrap(Every(slot, std::move(fn)));
}
Disposable Scheduler::OnceDisposable(Slot slot, Callback fn) {
    return Wrap(Once(slot, std::move(fn)));
}
Disposable Scheduler::NextFrameDisposable(Slot slot, Callback fn) {
    return Wrap(NextFrame(slot, std::move(fn)));
}
Disposable Scheduler::AfterDisposable(TimeDomain domain, double seconds, Callback fn, Slot slot) {
    return Wrap(After(domain, seconds, std::move(fn), slot));
}
Disposable Scheduler::IntervalDisposable(TimeDomain domain, double period, Callback fn, Slot slot) {
    return Wrap(Interval(domain, period, std::move(fn), slot));
}

// Scans the whole pool. A one-shot callback that is running is no longer counted, while a
// repeating one still is.
std::size_t Scheduler::PendingCount() const {
    return static_cast<std::size_t>(
        std::count_if(_entries.begin(), _entries.end(), [](const Entry& e) { return e.live; }));
}

}  // namespace rx
