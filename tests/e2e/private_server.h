#pragma once
// Test helper: a PulseAudio daemon of the test's own on a socket of its own, with a null sink
// "s2" whose monitor, remapped as "m2", is the default source. It can be killed and started
// again on the same socket, as a server restarted under a running client would be; the shared
// server of scripts/with-pulse is left alone.

#include <cstdlib>
#include <fstream>
#include <string>

namespace tonvara::test {

class PrivateServer {
  public:
    PrivateServer() {
        char pattern[] = "/tmp/tonvara-private-pulse.XXXXXX";
        dir_ = ::mkdtemp(pattern);
        address_ = "unix:" + dir_ + "/native";
        Start();
    }
    ~PrivateServer() {
        Kill();
        Shell("rm -rf " + dir_);
    }
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    // Starts the daemon and waits until it answers; nothing if it runs.
    void Start() {
        if (Running())
            return;
        const std::string env =
            "XDG_RUNTIME_DIR=" + dir_ + " PULSE_RUNTIME_PATH=" + dir_ + "/pulse ";
        Shell(env + "pulseaudio -n --daemonize=yes --exit-idle-time=-1 --disallow-exit " +
              "--use-pid-file=yes --log-target=file:" + dir_ + "/log " +
              "-L 'module-native-protocol-unix auth-anonymous=1 socket=" + dir_ +
              "/native' -L 'module-null-sink sink_name=s2' " +
              "-L 'module-remap-source master=s2.monitor source_name=m2' 2>/dev/null");
        Shell("for i in $(seq 100); do " + Pactl("info") +
              " >/dev/null 2>&1 && break; sleep 0.05; done; " + Pactl("set-default-source m2"));
        std::ifstream pidFile(dir_ + "/pulse/pid");
        pidFile >> pid_;
    }
    // Kills the daemon at once, as a crash would.
    void Kill() {
        if (!pid_.empty()) {
            Shell("kill -9 " + pid_ + "; rm -f " + dir_ + "/pulse/pid");
            pid_.clear();
        }
    }
    bool Running() const { return !pid_.empty(); }
    // What PULSE_SERVER names to reach it.
    const std::string& Address() const { return address_; }
    // A pactl command line against this server.
    std::string Pactl(const std::string& arguments) const {
        return "pactl -s " + address_ + " " + arguments;
    }
    // Streams of clients (not of the server's own modules) in `pactl list short` `kind`:
    // "source-outputs" or "sink-inputs".
    int ClientStreams(const std::string& kind) const {
        const std::string command =
            Pactl("list short " + kind) + " 2>/dev/null | grep -c protocol-native";
        int count = 0;
        if (FILE* out = ::popen(command.c_str(), "r")) {
            if (std::fscanf(out, "%d", &count) != 1)
                count = 0;
            ::pclose(out);
        }
        return count;
    }

  private:
    // Best effort: a command that failed shows in the test that needed its result.
    static void Shell(const std::string& command) {
        if (std::system(command.c_str()) != 0) {
        }
    }

    std::string dir_, address_, pid_;
};

}  // namespace tonvara::test
