/*
 * Plays one melody at a time through the PulseAudio client library, loaded at run time.
 * PulseOutput's methods run on the caller's thread: they open the connection if need be, take the
 * library's lock and start or stop a Playback. From then on the library's thread asks for samples,
 * and Feed renders them into the server's buffer until melody and closing silence are handed out
 * and the stream drains. Events are told with the lock held, often on the library's thread, where
 * the lock must not be taken again; a listener there must not call back into PulseOutput's locking
 * methods.
 */
#include <sound/pulse_output.h>

#include <sound/melody_renderer.h>
#include <sound/timeline.h>

#include <dlfcn.h>
#include <pulse/pulseaudio.h>

#include <algorithm>
#include <exception>
#include <span>
#include <utility>

namespace tecloria::sound {
namespace {

// The client library's functions the output uses. The library is loaded when sound is first
// needed, not when the program starts: loading it and the libraries it brings (sound file
// formats, D-Bus, ...) takes a noticeable part of the time a window needs to appear.
class Library {
public:
    explicit Library(void* handle) : handle_(handle) {}
    bool complete() const { return missing_ == 0; }

private:
    template <typename Function>
    Function Resolve(const char* name) {
        // A function not found is counted and the rest are still resolved; complete() then refuses
        // the library as a whole, so no null pointer among them gets called.
        auto* function = reinterpret_cast<Function>(::dlsym(handle_, name));
        if (function == nullptr) ++missing_;
        return function;
    }

    void* handle_;
    // Has to stay above the function pointers: members are initialised in the order they are
    // declared, and a later = 0 would wipe out the failures counted by Resolve.
    int missing_ = 0;

public:
    // Each function by its own name, resolved as the library is made (after handle_).
#define TECLORIA_PULSE(name) const decltype(&::name) name = Resolve<decltype(&::name)>(#name)
    // The function is named inside decltype, which is not evaluated: the header gives the type,
    // and no link-time reference to the library arises.
    TECLORIA_PULSE(pa_threaded_mainloop_new);
    TECLORIA_PULSE(pa_threaded_mainloop_free);
    TECLORIA_PULSE(pa_threaded_mainloop_start);
    TECLORIA_PULSE(pa_threaded_mainloop_stop);
    TECLORIA_PULSE(pa_threaded_mainloop_lock);
    TECLORIA_PULSE(pa_threaded_mainloop_unlock);
    TECLORIA_PULSE(pa_threaded_mainloop_wait);
    TECLORIA_PULSE(pa_threaded_mainloop_signal);
    TECLORIA_PULSE(pa_threaded_mainloop_get_api);
    TECLORIA_PULSE(pa_context_new);
    TECLORIA_PULSE(pa_context_unref);
    TECLORIA_PULSE(pa_context_connect);
    TECLORIA_PULSE(pa_context_disconnect);
    TECLORIA_PULSE(pa_context_get_state);
    TECLORIA_PULSE(pa_context_set_state_callback);
    TECLORIA_PULSE(pa_context_set_subscribe_callback);
    TECLORIA_PULSE(pa_context_subscribe);
    TECLORIA_PULSE(pa_context_get_sink_info_list);
    TECLORIA_PULSE(pa_context_rttime_new);
    TECLORIA_PULSE(pa_rtclock_now);
    TECLORIA_PULSE(pa_operation_get_state);
    TECLORIA_PULSE(pa_operation_unref);
    TECLORIA_PULSE(pa_operation_cancel);
    TECLORIA_PULSE(pa_stream_new);
    TECLORIA_PULSE(pa_stream_unref);
    TECLORIA_PULSE(pa_stream_connect_playback);
    TECLORIA_PULSE(pa_stream_disconnect);
    TECLORIA_PULSE(pa_stream_get_state);
    TECLORIA_PULSE(pa_stream_set_state_callback);
    TECLORIA_PULSE(pa_stream_set_write_callback);
    TECLORIA_PULSE(pa_stream_set_latency_update_callback);
    TECLORIA_PULSE(pa_stream_begin_write);
    TECLORIA_PULSE(pa_stream_write);
    TECLORIA_PULSE(pa_stream_cancel_write);
    TECLORIA_PULSE(pa_stream_drain);
    TECLORIA_PULSE(pa_stream_get_time);
#undef TECLORIA_PULSE
};

// Loaded once, for the rest of the run (the library is never unloaded); null when the system has
// no PulseAudio client library.
const Library* LoadLibrary() {
    // The outcome is kept whether good or bad: a library not found at the first call is not looked
    // for again in this run.
    static const Library* const library = []() -> const Library* {
        void* handle = ::dlopen("libpulse.so.0", RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) return nullptr;
        auto loaded = std::make_unique<Library>(handle);
        // release() gives up ownership on purpose, as the pointers are used until the program
        // ends. A library lacking any function counts as absent.
        return loaded->complete() ? loaded.release() : nullptr;
    }();
    return library;
}

// How long the program waits for the server to answer before taking it as not there.
constexpr pa_usec_t kAnswerTimeout = 1'000'000;

// Multiplies before dividing, so that little is lost: 25 ms are 48000 * 25 / 1000 = 1200 frames.
// With one channel, a frame is one sample.
constexpr std::uint64_t FramesOf(int milliseconds) {
    return static_cast<std::uint64_t>(kSampleRate) * static_cast<std::uint64_t>(milliseconds) /
           1000;
}

// What an event hands over must not end the library's thread.
template <typename Event, typename... Arguments>
void Tell(const Event& event, Arguments... arguments) noexcept {
    // The callers include callbacks run by C code, which an exception must not cross; without the
    // catch, noexcept would end the whole program.
    try {
        if (event) event(arguments...);
    } catch (...) {
    }
}

}  // namespace

// The library's thread and the connection to the server. Everything here runs with the library's
// lock held: the caller's thread takes it (Locked), the library's thread holds it in callbacks.
struct PulseOutput::Connection {
    // Keeps references to the library, the events and the counter, which must outlive it. The loop
    // arrives already started and belongs to the connection from here on.
    Connection(const Library& library, const Events& events, std::atomic<std::uint64_t>& handed,
               pa_threaded_mainloop* loop)
        : pa(library), events(events), handed(handed), loop(loop) {}

    // One melody on its way to the server: the symbols, the renderer that feeds the stream, and a
    // cursor of its own that finds the symbol being heard.
    struct Playback {
        // The renderer and the cursor read `symbols` in place, so it has to be declared before
        // them and stay unchanged afterwards. Throws when the renderer refuses the tempo or a
        // symbol.
        Playback(std::vector<composer::Symbol> melody, int tempo)
            : symbols(std::move(melody)),
              renderer(symbols, tempo, kSampleRate),
              heard(symbols, tempo, kSampleRate) {}

        // Counts the silent tail too, so the drain is not asked for until both are handed out.
        std::uint64_t framesLeft() const {
            return renderer.totalSamples() - renderer.position() + silenceLeft;
        }

        std::vector<composer::Symbol> symbols;  // what the renderer and the cursor read
        MelodyRenderer renderer;
        SymbolCursor heard;
        std::uint64_t silenceLeft = FramesOf(PulseOutput::kTailMilliseconds);
        // Names this playback in the events; numbers begin at 1, as 0 is Start's failure.
        std::uint64_t number = 0;
        pa_stream* stream = nullptr;
        pa_operation* drain = nullptr;  // once everything has been handed out
        bool ended = false;             // told already
    };

    // The playback is stopped before Drop, which would otherwise tell `ended` for it. The lock
    // must be released before the loop is stopped, because stopping waits for the library's
    // thread, and that thread may need the lock to finish.
    ~Connection() {
        pa.pa_threaded_mainloop_lock(loop);
        StopPlayback();
        Drop();
        pa.pa_threaded_mainloop_unlock(loop);
        pa.pa_threaded_mainloop_stop(loop);
        pa.pa_threaded_mainloop_free(loop);
    }

    class Locked {
    public:
        // Covers early returns as well. For the caller's thread alone: callbacks hold the lock
        // already, and the library forbids taking it on its own thread.
        explicit Locked(Connection& connection) : connection_(connection) {
            connection_.pa.pa_threaded_mainloop_lock(connection_.loop);
        }
        ~Locked() { connection_.pa.pa_threaded_mainloop_unlock(connection_.loop); }
        Locked(const Locked&) = delete;
        Locked& operator=(const Locked&) = delete;

    private:
        Connection& connection_;
    };

    // Waits until `done()` or until the server has not answered for kAnswerTimeout; returns
    // done(). Every callback wakes the wait.
    template <typename Done>
    bool WaitFor(const Done& done) {
        // The caller must hold the lock. The wait below gives it up while sleeping, so callbacks
        // run and may change the connection's state before this returns.
        if (done()) return true;
        struct Alarm {
            const Library* pa;
            pa_threaded_mainloop* loop;
            bool rang = false;
        } alarm{&pa, loop};
        // The alarm is set for a fixed moment on the library's clock, one second ahead. Wakes
        // meant for something else therefore send the loop round again without lengthening the
        // wait.
        pa_time_event* timer = pa.pa_context_rttime_new(
            context, pa.pa_rtclock_now() + kAnswerTimeout,
            [](pa_mainloop_api*, pa_time_event*, const struct timeval*, void* userdata) {
                auto* alarm = static_cast<Alarm*>(userdata);
                alarm->rang = true;
                alarm->pa->pa_threaded_mainloop_signal(alarm->loop, 0);
            },
            &alarm);
        // Without a timer, a silent server would hold the caller for good.
        if (timer == nullptr) return false;
        while (!done() && !alarm.rang) pa.pa_threaded_mainloop_wait(loop);
        // The timer points at `alarm` on this stack frame, so it has to go before the return,
        // whether it rang or not.
        pa.pa_threaded_mainloop_get_api(loop)->time_free(timer);
        // Asked once more, so that an answer arriving together with the alarm still counts.
        return done();
    }

    // A connection that is ready, made anew when there is none or the one there was failed.
    bool Reach() {
        if (context != nullptr && ready && pa.pa_context_get_state(context) == PA_CONTEXT_READY) {
            return true;
        }
        // Clears away what is left of a failed connection, telling `ended` for a playback still on
        // it.
        Drop();
        context = pa.pa_context_new(pa.pa_threaded_mainloop_get_api(loop), "Tecloria");
        if (context == nullptr) return false;
        pa.pa_context_set_state_callback(context, &Connection::OnContextState, this);
        if (pa.pa_context_connect(context, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0) {
            Drop();  // no server to be found
            return false;
        }
        // A failed or terminated context ends the wait at once, not after the full second; the
        // state is then read again to tell success from failure.
        const bool up = WaitFor([this] {
                            const pa_context_state_t state = pa.pa_context_get_state(context);
                            return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
                        }) &&
                        pa.pa_context_get_state(context) == PA_CONTEXT_READY;
        if (!up) {
            Drop();
            return false;
        }
        // Set after the wait, so that a failure while connecting is not told as `changed`:
        // OnContextState reports a loss only when this is true.
        ready = true;
        pa.pa_context_set_subscribe_callback(context, &Connection::OnServerEvent, this);
        pa_operation* subscribing =
            pa.pa_context_subscribe(context,
                                    static_cast<pa_subscription_mask_t>(
                                        PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SERVER),
                                    nullptr, nullptr);
        // Gives back this side's reference; the request itself goes on, and nobody waits for its
        // result.
        if (subscribing != nullptr) pa.pa_operation_unref(subscribing);
        return true;
    }

    // Lets the connection go, with the playback on it.
    void Drop() {
        if (playback != nullptr) {
            // Copied out first because StopPlayback destroys the playback. The listener hears of
            // the end when it is already gone.
            const std::uint64_t number = playback->number;
            const bool told = playback->ended;
            StopPlayback();
            if (!told) Tell(events.ended, number);
        }
        ready = false;
        if (context == nullptr) return;
        // The callbacks come off before the disconnect, which changes the state and would call
        // into a connection being taken down.
        pa.pa_context_set_state_callback(context, nullptr, nullptr);
        pa.pa_context_set_subscribe_callback(context, nullptr, nullptr);
        pa.pa_context_disconnect(context);
        pa.pa_context_unref(context);
        context = nullptr;
    }

    // The server's outputs, counted; -1 when it does not answer.
    int Outputs() {
        struct Count {
            Connection* self;
            int outputs = 0;
            bool done = false;
        } count{this};
        pa_operation* asking = pa.pa_context_get_sink_info_list(
            context,
            [](pa_context*, const pa_sink_info* info, int last, void* userdata) {
                auto* count = static_cast<Count*>(userdata);
                // Each output brings one call, and a closing call with `last` set brings none: two
                // outputs make three calls and a count of 2.
                if (last != 0) {
                    count->done = true;
                    count->self->pa.pa_threaded_mainloop_signal(count->self->loop, 0);
                } else if (info != nullptr) {
                    ++count->outputs;
                }
            },
            &count);
        if (asking == nullptr) return -1;
        // The operation may also stop running without its closing call, as when the connection
        // breaks; testing its state avoids waiting out the timeout then.
        const bool answered = WaitFor([&] {
            return count.done || pa.pa_operation_get_state(asking) != PA_OPERATION_RUNNING;
        });
        if (!count.done) pa.pa_operation_cancel(asking);  // its callback must not find `count`
        pa.pa_operation_unref(asking);
        return answered && count.done ? count.outputs : -1;
    }

    // Needs a connection made ready by Reach. Returns the playback's number, or 0 on failure, with
    // nothing left playing.
    std::uint64_t Start(std::unique_ptr<Playback> melody) {
        const pa_sample_spec format{PA_SAMPLE_S16LE, static_cast<std::uint32_t>(kSampleRate), 1};
        pa_stream* stream = pa.pa_stream_new(context, "Melodía", &format, nullptr);
        if (stream == nullptr) return 0;
        melody->stream = stream;
        melody->number = ++lastNumber;
        // Stored before the stream is connected, because the callbacks look for their playback
        // here.
        playback = std::move(melody);
        handed.store(0, std::memory_order_relaxed);
        pa.pa_stream_set_state_callback(stream, &Connection::OnStreamState, this);
        pa.pa_stream_set_write_callback(stream, &Connection::OnWritable, this);
        pa.pa_stream_set_latency_update_callback(stream, &Connection::OnTiming, this);

        pa_buffer_attr buffer;
        buffer.maxlength = static_cast<std::uint32_t>(-1);
        // Counted in bytes, two to a frame: 100 ms would be 4800 frames and 9600 bytes. The fields
        // set to -1 are left to the server.
        buffer.tlength = static_cast<std::uint32_t>(FramesOf(kBufferMilliseconds) * 2);
        buffer.prebuf = static_cast<std::uint32_t>(-1);
        buffer.minreq = static_cast<std::uint32_t>(-1);
        buffer.fragsize = static_cast<std::uint32_t>(-1);
        // Interpolation lets pa_stream_get_time move on between the server's reports, which
        // HeardSymbol relies on; the automatic updates are what keeps OnTiming being called.
        const auto flags = static_cast<pa_stream_flags_t>(
            PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE);
        if (pa.pa_stream_connect_playback(stream, nullptr, &buffer, flags, nullptr, nullptr) < 0) {
            StopPlayback();
            return 0;
        }
        // While this waits the lock is free, so OnWritable may already feed the stream, and
        // `progressed` may be told before Play has returned the number.
        const bool started = WaitFor([&] {
                                 const pa_stream_state_t state = pa.pa_stream_get_state(stream);
                                 return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
                             }) &&
                             pa.pa_stream_get_state(stream) == PA_STREAM_READY;
        if (!started) {
            StopPlayback();
            return 0;
        }
        return playback->number;
    }

    // Does nothing without a playback, and tells no `ended`: Drop does that itself. The drain is
    // cancelled and the callbacks are removed before the disconnect, so that neither OnDrained nor
    // OnStreamState takes the stop for an ending.
    void StopPlayback() {
        if (playback == nullptr) return;
        pa_stream* stream = playback->stream;
        if (playback->drain != nullptr) {
            pa.pa_operation_cancel(playback->drain);
            pa.pa_operation_unref(playback->drain);
        }
        pa.pa_stream_set_state_callback(stream, nullptr, nullptr);
        pa.pa_stream_set_write_callback(stream, nullptr, nullptr);
        pa.pa_stream_set_latency_update_callback(stream, nullptr, nullptr);
        pa.pa_stream_disconnect(stream);
        pa.pa_stream_unref(stream);
        playback.reset();
    }

    // Hands the server as much of the melody, then of the silence after it, as it asks for.
    void Feed(std::size_t bytes) {
        Playback& melody = *playback;
        // The library may lend less room than asked for, so this goes on until the request is met
        // or nothing is left. A single odd byte cannot hold a frame.
        while (bytes >= 2 && melody.framesLeft() > 0) {
            void* data = nullptr;
            std::size_t size = bytes;
            if (pa.pa_stream_begin_write(melody.stream, &data, &size) < 0 || data == nullptr) {
                break;
            }
            // The library may also lend more than asked: with 4096 bytes wanted, 8192 lent and
            // 1000 frames left, min(4096 / 2, 1000) gives 1000.
            const std::uint64_t frames =
                std::min<std::uint64_t>(std::min(size, bytes) / 2, melody.framesLeft());
            if (frames == 0) {
                // A block that was begun has to be either written or given back.
                pa.pa_stream_cancel_write(melody.stream);
                break;
            }
            const std::span<std::int16_t> out(static_cast<std::int16_t*>(data),
                                              static_cast<std::size_t>(frames));
            // Render falls short only when the melody runs out, and the shortfall comes out of the
            // tail: of 1000 frames with 400 rendered, 600 are zeros and silenceLeft drops by 600.
            // It cannot go below zero, since `frames` is at most framesLeft().
            const std::size_t rendered = melody.renderer.Render(out);
            std::fill(out.begin() + static_cast<std::ptrdiff_t>(rendered), out.end(),
                      std::int16_t{0});
            melody.silenceLeft -= out.size() - rendered;
            // No function to free the data is passed, as the block belongs to the library. An
            // offset of 0, relative, appends it to what was written before.
            if (pa.pa_stream_write(melody.stream, data, out.size() * 2, nullptr, 0,
                                   PA_SEEK_RELATIVE) < 0) {
                break;
            }
            handed.fetch_add(out.size(), std::memory_order_relaxed);
            bytes -= out.size() * 2;
        }
        // The drain is kept in the playback so that it is asked for once and StopPlayback can
        // cancel it.
        if (melody.framesLeft() == 0 && melody.drain == nullptr) {
            // All handed out: the playback ends once the server has played it.
            pa.pa_stream_set_write_callback(melody.stream, nullptr, nullptr);
            melody.drain = pa.pa_stream_drain(melody.stream, &Connection::OnDrained, this);
        }
        // Told after every request, even one for which nothing could be written.
        Tell(events.progressed, melody.number);
    }

    // Reached when the stream has drained and when it fails; `ended` keeps a playback from being
    // told twice. The playback itself stays until it is stopped, dropped or replaced.
    void End(pa_stream* stream) {
        if (playback == nullptr || playback->stream != stream || playback->ended) return;
        playback->ended = true;
        Tell(events.ended, playback->number);
    }

    static void OnContextState(pa_context* context, void* userdata) {
        auto* self = static_cast<Connection*>(userdata);
        // The failed context is only marked here, inside its own callback; the next Reach drops it
        // and connects anew. States on the way up just wake WaitFor.
        if (!PA_CONTEXT_IS_GOOD(self->pa.pa_context_get_state(context)) && self->ready) {
            self->ready = false;  // the server went away: news only for a connection it had made
            Tell(self->events.changed);
        }
        self->pa.pa_threaded_mainloop_signal(self->loop, 0);
    }

    static void OnServerEvent(pa_context*, pa_subscription_event_type_t type, std::uint32_t,
                              void* userdata) {
        auto* self = static_cast<Connection*>(userdata);
        // One number carries both what changed and how, hence the two masks. A change to an
        // existing output, such as its volume, is not passed on.
        const auto facility = type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
        const auto kind = type & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
        // An output added or removed, or another default output (the server's own change).
        if ((facility == PA_SUBSCRIPTION_EVENT_SINK && kind != PA_SUBSCRIPTION_EVENT_CHANGE) ||
            facility == PA_SUBSCRIPTION_EVENT_SERVER) {
            Tell(self->events.changed);
        }
    }

    static void OnStreamState(pa_stream* stream, void* userdata) {
        auto* self = static_cast<Connection*>(userdata);
        // Failed and terminated streams are the ones that are not good. The signal below also
        // wakes Start, which may be waiting for this stream.
        if (!PA_STREAM_IS_GOOD(self->pa.pa_stream_get_state(stream))) self->End(stream);
        self->pa.pa_threaded_mainloop_signal(self->loop, 0);
    }

    static void OnWritable(pa_stream* stream, std::size_t bytes, void* userdata) {
        auto* self = static_cast<Connection*>(userdata);
        // The comparison keeps a call for another stream from feeding the present playback.
        if (self->playback != nullptr && self->playback->stream == stream) self->Feed(bytes);
    }

    static void OnTiming(pa_stream* stream, void* userdata) {
        auto* self = static_cast<Connection*>(userdata);
        if (self->playback != nullptr && self->playback->stream == stream) {
            // The time heard can move on while no samples are asked for, as during the drain, so
            // progress is told from here too.
            Tell(self->events.progressed, self->playback->number);
        }
    }

    static void OnDrained(pa_stream* stream, int, void* userdata) {
        // The success flag is ignored: the playback is over either way.
        static_cast<Connection*>(userdata)->End(stream);
    }

    const Library& pa;
    const Events& events;
    // Frames handed over in the present playback, closing silence included; Start sets it back to
    // 0.
    std::atomic<std::uint64_t>& handed;
    pa_threaded_mainloop* loop;
    pa_context* context = nullptr;
    bool ready = false;  // the connection was made and has not failed since
    std::unique_ptr<Playback> playback;
    std::uint64_t lastNumber = 0;
};

PulseOutput::PulseOutput(Events events) : events_(std::move(events)) {}

PulseOutput::~PulseOutput() = default;

// Makes the library's thread and the connection object at first need and then keeps them; the
// server is not contacted until Reach. After a failure to make the thread, the next call tries
// again.
PulseOutput::Connection* PulseOutput::Open() {
    if (connection_ != nullptr) return connection_.get();
    const Library* pa = LoadLibrary();
    if (pa == nullptr) return nullptr;
    pa_threaded_mainloop* loop = pa->pa_threaded_mainloop_new();
    if (loop == nullptr) return nullptr;
    if (pa->pa_threaded_mainloop_start(loop) < 0) {
        pa->pa_threaded_mainloop_free(loop);
        return nullptr;
    }
    // The loop is this function's to stop and free until the Connection exists; after that
    // ~Connection does it.
    try {
        connection_ = std::make_unique<Connection>(*pa, events_, handed_, loop);
    } catch (...) {
        pa->pa_threaded_mainloop_stop(loop);
        pa->pa_threaded_mainloop_free(loop);
        return nullptr;
    }
    return connection_.get();
}

// With a server but no output this is false, yet the connection stays, so that `changed` can tell
// when an output appears.
bool PulseOutput::Connect() {
    Connection* connection = Open();
    if (connection == nullptr) return false;
    Connection::Locked locked(*connection);
    if (!connection->Reach()) return false;
    const int outputs = connection->Outputs();
    if (outputs < 0) {
        connection->Drop();  // a server that does not answer is as good as none
        return false;
    }
    return outputs > 0;
}

// Returns the new playback's number, or 0 when nothing plays. The old melody stops in either case,
// without an `ended`. The playback is built before the connection is opened, so a tune that cannot
// be rendered never reaches the server.
std::uint64_t PulseOutput::Play(std::vector<composer::Symbol> symbols, int tempo) {
    Stop();
    if (symbols.empty()) return 0;
    std::unique_ptr<Connection::Playback> playback;
    try {
        playback = std::make_unique<Connection::Playback>(std::move(symbols), tempo);
    } catch (const std::exception&) {  // no memory, or nothing the renderer can sound
        return 0;
    }
    Connection* connection = Open();
    if (connection == nullptr) return 0;
    Connection::Locked locked(*connection);
    if (!connection->Reach()) return 0;
    return connection->Start(std::move(playback));
}

// The connection is kept, so that the next Play need not make it again.
void PulseOutput::Stop() {
    if (connection_ == nullptr) return;
    Connection::Locked locked(*connection_);
    connection_->StopPlayback();
}

// Gives -1 when nothing is loaded for playing, when the stream cannot tell its time yet, and once
// the melody is over, as during the closing silence.
std::ptrdiff_t PulseOutput::HeardSymbol() {
    if (connection_ == nullptr) return -1;
    Connection::Locked locked(*connection_);
    Connection::Playback* playback = connection_->playback.get();
    if (playback == nullptr) return -1;
    pa_usec_t played = 0;
    if (connection_->pa.pa_stream_get_time(playback->stream, &played) < 0) return -1;
    // Microseconds into frames, multiplied first to keep the precision: 1'500'000 * 48000 /
    // 1'000'000 = 72000.
    const std::uint64_t frame = played * static_cast<std::uint64_t>(kSampleRate) / 1'000'000;
    const std::size_t index = playback->heard.Seek(frame);
    return index < playback->symbols.size() ? static_cast<std::ptrdiff_t>(index) : -1;
}

}  // namespace tecloria::sound
