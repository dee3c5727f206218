// A second clock for start-up, kept apart from first_frame so that each can check the other
// (scripts/measure-startup.sh --run-sh --check runs both on the same starts). It asks the X
// server through XCB rather than Xlib, starts the program with posix_spawn rather than fork,
// and never polls: it sleeps in poll() until the server or the kernel tells it something.
//   - the window: the MapNotify of a top-level window with the title given;
//   - drawn: the first Damage report that covers the probe rectangle, once the window is
//     mapped, after which one GetImage confirms the probe holds more than one colour (so that
//     a server clearing the background would not count; Qt's first report is the whole frame);
//   - the program's exec: the kernel's process connector reports each exec of the child (the
//     program itself, or taskset and bash on the way to it), and the last one is kept. This
//     needs CAP_NET_ADMIN; without it the figure is -1.
// So that what it measured can be checked, it also tells how many execs it saw and when the
// first came (taskset's, where the program is started through it), and, as the window is
// drawn, the cores the program may run on and the file it runs.
// Its own cost to the program: one CreateDamage for each top-level window and one property
// read at each map, both while the program sets up, and a single GetImage once it is drawn.
//   damage_clock TITLE X Y W H -- PROGRAM [ARGS...]
// prints: map_ms frame_ms exec_ms execs first_exec_ms cores program

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <linux/cn_proc.h>
#include <linux/connector.h>
#include <linux/netlink.h>

#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>
#include <string>
#include <string_view>

extern char** environ;

namespace {

// Nanoseconds on the clock the kernel stamps process events with.
std::uint64_t nowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::uint64_t>(t.tv_sec) * 1000000000u +
           static_cast<std::uint64_t>(t.tv_nsec);
}

double msBetween(std::uint64_t from, std::uint64_t to) {
    return static_cast<double>(to - from) / 1e6;
}

struct Probe {
    int x, y, w, h;
    bool coveredBy(const xcb_rectangle_t& r) const {
        return r.x <= x && r.y <= y && r.x + r.width >= x + w && r.y + r.height >= y + h;
    }
};

// A listener on the kernel's process connector, or -1 where this user may not have one.
int listenForExecs() {
    const int fd = socket(PF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_CONNECTOR);
    if (fd < 0)
        return -1;
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = CN_IDX_PROC;
    address.nl_pid = static_cast<__u32>(getpid());
    // A netlink header, then the connector's message, then the request to listen.
    alignas(nlmsghdr) char request[NLMSG_SPACE(sizeof(cn_msg) + sizeof(proc_cn_mcast_op))]{};
    auto* header = reinterpret_cast<nlmsghdr*>(request);
    header->nlmsg_len = sizeof request;
    header->nlmsg_type = NLMSG_DONE;
    header->nlmsg_pid = static_cast<__u32>(getpid());
    auto* message = static_cast<cn_msg*>(NLMSG_DATA(header));
    message->id = {CN_IDX_PROC, CN_VAL_PROC};
    message->len = sizeof(proc_cn_mcast_op);
    const proc_cn_mcast_op listen = PROC_CN_MCAST_LISTEN;
    std::memcpy(message->data, &listen, sizeof listen);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        send(fd, &request, sizeof request, 0) != static_cast<ssize_t>(sizeof request)) {
        close(fd);
        return -1;
    }
    return fd;
}

// The process connector's exec event. Older kernel headers declare its name inside struct
// proc_event, newer ones beside it, so the value is spelt out, as both have it.
constexpr std::uint32_t execEvent = 0x00000002;

// The execs of the child the connector told of, in turn.
struct Execs {
    int count = 0;
    std::uint64_t first = 0, last = 0;
};

// Takes in the execs of CHILD among the messages waiting on FD.
void readExecs(int fd, pid_t child, Execs& execs) {
    alignas(nlmsghdr) char buffer[8192];
    ssize_t got;
    while ((got = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0) {
        int left = static_cast<int>(got);
        for (auto* header = reinterpret_cast<nlmsghdr*>(buffer); NLMSG_OK(header, left);
             header = NLMSG_NEXT(header, left)) {
            const auto* message = static_cast<const cn_msg*>(NLMSG_DATA(header));
            const auto* event = reinterpret_cast<const proc_event*>(message->data);
            if (static_cast<std::uint32_t>(event->what) == execEvent &&
                event->event_data.exec.process_tgid == child) {
                if (execs.count++ == 0)
                    execs.first = event->timestamp_ns;
                execs.last = event->timestamp_ns;
            }
        }
    }
}

// The cores the process may run on, as the kernel lists them (0-3), read while it runs.
std::string coresOf(pid_t process) {
    const std::string path = "/proc/" + std::to_string(process) + "/status";
    std::FILE* status = std::fopen(path.c_str(), "r");
    std::string cores = "?";
    if (!status)
        return cores;
    char line[512];
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "Cpus_allowed_list:", 18) == 0) {
            cores = std::string(line + 18);
            cores.erase(0, cores.find_first_not_of(" \t"));
            cores.erase(cores.find_last_not_of(" \t\n") + 1);
        }
    std::fclose(status);
    return cores;
}

// The file the process runs.
std::string programOf(pid_t process) {
    char target[4096];
    const std::string path = "/proc/" + std::to_string(process) + "/exe";
    const ssize_t length = readlink(path.c_str(), target, sizeof target - 1);
    return length > 0 ? std::string(target, static_cast<std::size_t>(length)) : "?";
}

std::string_view titleOf(xcb_connection_t* x, xcb_window_t window,
                         xcb_get_property_reply_t*& reply) {
    reply = xcb_get_property_reply(
        x, xcb_get_property(x, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
        nullptr);
    if (!reply)
        return {};
    return {static_cast<const char*>(xcb_get_property_value(reply)),
            static_cast<std::size_t>(xcb_get_property_value_length(reply))};
}

bool titled(xcb_connection_t* x, xcb_window_t window, std::string_view title) {
    xcb_get_property_reply_t* reply = nullptr;
    const bool match = titleOf(x, window, reply) == title;
    std::free(reply);
    return match;
}

// More than one colour in the probe: the controls, not a cleared background.
bool varied(xcb_connection_t* x, xcb_window_t window, const Probe& p) {
    auto* image = xcb_get_image_reply(
        x,
        xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<std::int16_t>(p.x),
                      static_cast<std::int16_t>(p.y), static_cast<std::uint16_t>(p.w),
                      static_cast<std::uint16_t>(p.h), ~0u),
        nullptr);
    if (!image)
        return false;
    const std::uint8_t* data = xcb_get_image_data(image);
    const int length = xcb_get_image_data_length(image);
    const int pixel = length / (p.w * p.h); // bytes a pixel: 4 at depth 24
    bool different = false;
    for (int i = pixel; i + pixel <= length && !different; i += pixel)
        different = std::memcmp(data, data + i, static_cast<std::size_t>(pixel)) != 0;
    std::free(image);
    return different;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 8 || std::strcmp(argv[6], "--") != 0) {
        std::fprintf(stderr, "usage: damage_clock TITLE X Y W H -- PROGRAM [ARGS...]\n");
        return 2;
    }
    const std::string_view title = argv[1];
    const Probe probe{std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                      std::atoi(argv[5])};
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "damage_clock: no X display\n");
        return 2;
    }
    const xcb_query_extension_reply_t* damageExtension = xcb_get_extension_data(x, &xcb_damage_id);
    if (!damageExtension || !damageExtension->present) {
        std::fprintf(stderr, "damage_clock: the X server has no DAMAGE extension\n");
        return 2;
    }
    std::free(xcb_damage_query_version_reply(x, xcb_damage_query_version(x, 1, 1), nullptr));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    std::free(xcb_request_check(
        x, xcb_change_window_attributes_checked(x, root, XCB_CW_EVENT_MASK, &mask)));
    const int connector = listenForExecs();

    const std::uint64_t start = nowNs();
    pid_t child = 0;
    if (posix_spawnp(&child, argv[7], nullptr, nullptr, argv + 7, environ) != 0) {
        std::fprintf(stderr, "damage_clock: cannot start %s\n", argv[7]);
        return 2;
    }
    std::set<xcb_window_t> watched;
    xcb_window_t window = XCB_NONE;
    std::uint64_t mapped = 0, frame = 0;
    Execs execs;
    const std::uint64_t deadline = start + 20000000000u;
    while (!frame && nowNs() < deadline && !xcb_connection_has_error(x)) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            const std::uint64_t at = nowNs();
            const int type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                // Watched from its creation, well before it can be drawn.
                const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
                xcb_damage_create(x, xcb_generate_id(x), created->window,
                                  XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
                watched.insert(created->window);
            } else if (type == XCB_MAP_NOTIFY && !window) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if (watched.count(map->window) && titled(x, map->window, title)) {
                    window = map->window;
                    mapped = at;
                }
            } else if (type == damageExtension->first_event + XCB_DAMAGE_NOTIFY && window) {
                const auto* damage = reinterpret_cast<xcb_damage_notify_event_t*>(event);
                if (damage->drawable == window && probe.coveredBy(damage->area) &&
                    varied(x, window, probe))
                    frame = at;
            }
            std::free(event);
            if (frame)
                break;
        }
        if (connector >= 0)
            readExecs(connector, child, execs);
        if (frame)
            break;
        xcb_flush(x);
        pollfd fds[2] = {{xcb_get_file_descriptor(x), POLLIN, 0}, {connector, POLLIN, 0}};
        poll(fds, connector >= 0 ? 2 : 1, 1000);
    }
    // Read while the program still runs.
    const std::string cores = coresOf(child), program = programOf(child);
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    if (connector >= 0)
        close(connector);
    xcb_disconnect(x);
    if (!frame) {
        std::fprintf(stderr, "damage_clock: no drawn window titled %s\n", argv[1]);
        return 1;
    }
    std::printf("%.1f %.1f %.1f %d %.1f %s %s\n", msBetween(start, mapped), msBetween(start, frame),
                execs.count ? msBetween(start, execs.last) : -1.0, execs.count,
                execs.count ? msBetween(start, execs.first) : -1.0, cores.c_str(), program.c_str());
    return 0;
}
