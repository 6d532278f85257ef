#pragma once

// One measured step in a forked child, so that each step starts from the same
// small process and its peak resident size is its own: the child resets the
// kernel's high-water mark, notes its resident size, runs the step and sends
// back the step's figures and how far the peak rose above that start.

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace scale_bench {

// A figure of /proc/self/status in bytes ("VmRSS", "VmHWM").
inline double StatusBytes(const char* name)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(name) + ":";
    while (std::getline(status, line))
        if (line.compare(0, key.size(), key) == 0)
            return std::stod(line.substr(key.size())) * 1024.0; // given in kB
    throw std::runtime_error(std::string("no ") + name + " in /proc/self/status");
}

using Figures = std::map<std::string, double>;

// Runs the step in a child; its figures come back with "peak_bytes" added. A
// failed step (an exception or a crash) throws here with what the child said.
inline Figures RunChildStep(const std::function<void(Figures&)>& step)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        throw std::runtime_error("pipe failed");
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        ::close(pipeEnds[0]);
        std::string out;
        int code = 0;
        try {
            // "5" resets the peak to the present resident size.
            std::ofstream("/proc/self/clear_refs") << "5";
            const double start = StatusBytes("VmRSS");
            Figures figures;
            step(figures);
            figures["peak_bytes"] = StatusBytes("VmHWM") - start;
            for (const auto& [name, value] : figures) {
                char number[64];
                std::snprintf(number, sizeof number, "%.17g", value);
                out += name + " " + number + "\n";
            }
        } catch (const std::exception& error) {
            out = std::string("error ") + error.what() + "\n";
            code = 1;
        }
        for (std::size_t done = 0; done < out.size();) {
            const ssize_t written = ::write(pipeEnds[1], out.data() + done, out.size() - done);
            if (written <= 0)
                break;
            done += std::size_t(written);
        }
        ::close(pipeEnds[1]);
        std::fflush(nullptr);
        ::_exit(code);
    }
    ::close(pipeEnds[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, std::size_t(got));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (text.rfind("error ", 0) == 0)
        throw std::runtime_error(text.substr(6, text.find('\n') - 6));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the measuring child ended abnormally (status " + std::to_string(status) + ")");
    Figures figures;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end - at);
        const std::size_t blank = line.rfind(' ');
        figures[line.substr(0, blank)] = std::stod(line.substr(blank + 1));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return figures;
}

} // namespace scale_bench
