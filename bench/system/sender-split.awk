# Reads `perf script -F tid,ip,sym,dso` of the sending vqxRender process (each sample a line with its
# thread, then its call chain, innermost first) and prints where its CPU time went, in ms per sent frame.
#   awk -v modules=FILE -v pid=PID -v seconds=S -v rate=FRAMES_PER_SECOND -v hz=SAMPLES_PER_SECOND
# modules: "name base size" (hex) of the modules Wine copied into memory, which perf cannot name.
# A sample counts for the first module in its chain that is not the kernel or the C library (those run on
# behalf of their caller). Where that is Wine's own Unix side, the chain tells what for: socket I/O and the
# UDP stack are sending; waking and waiting on another thread, and requests to the Wine server, are rows of
# their own (Wine's cost: perf's unwinding ends in Wine's Unix side, before the caller that asked).
function hex(text,    i, n) {
    n = 0
    text = tolower(text)
    sub(/^0x/, "", text)
    for (i = 1; i <= length(text); ++i) n = n * 16 + index("0123456789abcdef", substr(text, i, 1)) - 1
    return n
}
function module_at(ip,    i, a) {
    a = hex(ip)
    for (i = 1; i <= nmod; ++i) if (a >= base[i] && a < base[i] + span[i]) return modname[i]
    return "[unknown]"
}
function step_of(module, ui) {
    if (ui) return "dialog"
    if (module ~ /^vqxdeskcap\.dll$|^gdi32\.dll$|^win32u\.(dll|so)$|^winex11\.(so|drv)$|^libx11|^libxcb|^libxext|^libxrender/) return "capture"
    if (module == "vqxcolorconv.dll") return "conversion"
    if (module == "vqxcodec.dll") return "coding"
    if (module ~ /^vqxdatasend\.dll$|^ws2_32\.(dll|so)$/ || socket) return "sending"
    if (threads_sync) return "threads"
    if (server) return "server"
    return "platform"
}
function finish(    module, i, d, s) {
    if (tid == "") return
    module = ""
    for (i = 1; i <= nf; ++i) {
        d = fdso[i]
        if (d == "[kernel.kallsyms]") continue
        if (d ~ /^libc\.so|^libpthread|^ld-linux|^\[vdso\]|^libgcc/) { if (module == "") last = d; continue }
        module = d == "[unknown]" || d ~ /^\[jit\]|^perf-[0-9]+\.map$|^\/\/anon|^memfd:/ ? module_at(fip[i]) : d
        break
    }
    if (module == "") module = nf > 0 && fdso[1] == "[kernel.kallsyms]" ? "kernel" : (last == "" ? "[unknown]" : last)
    s = step_of(module, tid == pid)
    samples[tid, s]++
    bymodule[tid, module]++
    threads[tid]++
    total++
    tid = ""
}
BEGIN {
    while ((getline line < modules) > 0) {
        split(line, f, " ")
        ++nmod
        modname[nmod] = tolower(f[1]); base[nmod] = hex(f[2]); span[nmod] = hex(f[3])
    }
    nsteps = split("capture conversion coding sending dialog threads server platform", order, " ")
    label["capture"] = "capture (vqxDeskCap, GDI, the X11 driver and libraries)"
    label["conversion"] = "conversion (vqxColorConv)"
    label["coding"] = "coding (vqxCodec, all its threads)"
    label["sending"] = "sending (vqxDataSend, Winsock, the UDP stack)"
    label["dialog"] = "the dialog's thread (timer, painting, messages)"
    label["threads"] = "waking and waiting on other threads (Wine's futex calls)"
    label["server"] = "requests to the Wine server"
    label["platform"] = "the platform's other work (Wine, COM, C runtime)"
}
/^ *[0-9]+ *$/ { finish(); tid = $1 + 0; nf = 0; socket = threads_sync = server = 0; last = ""; next }
/^\t/ {
    ip = $1
    dso = $NF; gsub(/^\(|\)$/, "", dso); n = split(dso, parts, "/"); dso = tolower(parts[n])
    fip[++nf] = ip; fdso[nf] = dso
    if ($2 ~ /^(udp_sendmsg|__sys_sendmsg|__sys_sendto|NtDeviceIoControlFile)$/) socket = 1
    if ($2 ~ /^(NtWaitForAlertByThreadId|NtAlertThreadByThreadId|__x64_sys_futex)$/) threads_sync = 1
    if ($2 == "wine_server_call") server = 1
    next
}
END {
    finish()
    frames = seconds * rate
    if (frames <= 0 || total == 0) { print "  no samples, or no frames sent"; exit 1 }
    # The streaming thread: the one that converts; the coder's threads: others that mostly code.
    best = 0
    for (t in threads) if (samples[t, "conversion"] > best) { best = samples[t, "conversion"]; streaming = t }
    printf "  %d samples in %d s at %d a second, %.2f frames sent a second: %.2f ms of CPU per sent frame\n",
        total, seconds, hz, rate, total * 1000 / hz / frames
    for (i = 1; i <= nsteps; ++i) {
        s = order[i]; n = 0
        for (t in threads) n += samples[t, s]
        printf "  %-58s %7.2f ms/frame  %5.1f %%\n", label[s], n * 1000 / hz / frames, 100 * n / total
    }
    ui = streamed = coder = other = 0
    for (t in threads) {
        if (t == pid) ui += threads[t]
        else if (t == streaming) streamed += threads[t]
        else if (samples[t, "coding"] * 2 > threads[t]) coder += threads[t]
        else other += threads[t]
    }
    printf "  by thread, ms/frame: the dialog's %.2f, streaming (capture, conversion, coding, sending in turn) %.2f," \
        " the coder's own %.2f, others %.2f\n", ui * 1000 / hz / frames, streamed * 1000 / hz / frames,
        coder * 1000 / hz / frames, other * 1000 / hz / frames
    # The streaming thread's modules, largest first.
    m = 0
    for (k in bymodule) {
        split(k, kk, SUBSEP)
        if (kk[1] == streaming && bymodule[k] * 1000 / hz / frames >= 0.1) { ++m; mname[m] = kk[2]; mcount[m] = bymodule[k] }
    }
    for (i = 1; i <= m; ++i) for (j = i + 1; j <= m; ++j) if (mcount[j] > mcount[i]) {
        t = mcount[i]; mcount[i] = mcount[j]; mcount[j] = t; t = mname[i]; mname[i] = mname[j]; mname[j] = t
    }
    printf "  the streaming thread by module, ms/frame:"
    for (i = 1; i <= m; ++i) printf " %s %.2f", mname[i], mcount[i] * 1000 / hz / frames
    printf "\n"
}
