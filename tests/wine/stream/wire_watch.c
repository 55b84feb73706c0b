/* A native Linux watcher for the two-station test: which UDP datagrams reach this station, on which interface,
 * from where and with which time to live. It joins the groups given on the interface of the local address,
 * takes every UDP datagram to ports base .. base + count - 1 from a raw socket until the stop file appears, and
 * then prints one line per port:
 *   port=P datagrams=N ttl=T from=A to=G via=local|other
 * (ttl "mixed" when the datagrams differed; the other fields are those of the first datagram).
 *   wire_watch LOCAL_ADDRESS GROUP,GROUP,... BASE_PORT COUNT READY_FILE STOP_FILE
 */
#define _GNU_SOURCE
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/udp.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

struct Seen {
    long datagrams;
    int ttl; /* -1: mixed */
    struct in_addr from, to;
    int localInterface;
};

static unsigned InterfaceOf(struct in_addr address) {
    struct ifaddrs* list = NULL;
    unsigned index = 0;
    if (getifaddrs(&list) != 0) return 0;
    for (struct ifaddrs* a = list; a; a = a->ifa_next)
        if (a->ifa_addr && a->ifa_addr->sa_family == AF_INET &&
            ((struct sockaddr_in*)a->ifa_addr)->sin_addr.s_addr == address.s_addr)
            index = if_nametoindex(a->ifa_name);
    freeifaddrs(list);
    return index;
}

int main(int argc, char** argv) {
    if (argc != 7) {
        fprintf(stderr, "usage: wire_watch LOCAL GROUPS BASE_PORT COUNT READY STOP\n");
        return 2;
    }
    struct in_addr local;
    if (inet_pton(AF_INET, argv[1], &local) != 1) return 2;
    const int base = atoi(argv[3]), count = atoi(argv[4]);
    if (count <= 0 || count > 64) return 2;
    const unsigned localIndex = InterfaceOf(local);

    const int raw = socket(AF_INET, SOCK_RAW, IPPROTO_UDP);
    if (raw < 0) {
        perror("wire_watch: raw socket");
        return 2;
    }
    const int on = 1, room = 16 << 20;  /* room for the bursts of whole frames */
    setsockopt(raw, IPPROTO_IP, IP_PKTINFO, &on, sizeof on);
    if (setsockopt(raw, SOL_SOCKET, SO_RCVBUFFORCE, &room, sizeof room) != 0)
        setsockopt(raw, SOL_SOCKET, SO_RCVBUF, &room, sizeof room);
    char groups[1024];
    snprintf(groups, sizeof groups, "%s", argv[2]);
    for (char* group = strtok(groups, ","); group; group = strtok(NULL, ",")) {
        struct ip_mreq membership;
        memset(&membership, 0, sizeof membership);
        if (inet_pton(AF_INET, group, &membership.imr_multiaddr) != 1) return 2;
        membership.imr_interface = local;
        if (setsockopt(raw, IPPROTO_IP, IP_ADD_MEMBERSHIP, &membership, sizeof membership) != 0) {
            perror("wire_watch: join");
            return 2;
        }
    }
    FILE* ready = fopen(argv[5], "w");
    if (ready) fclose(ready);

    struct Seen seen[64];
    memset(seen, 0, sizeof seen);
    const time_t until = time(NULL) + 120;
    while (time(NULL) < until && access(argv[6], F_OK) != 0) {
        struct pollfd wait = {raw, POLLIN, 0};
        if (poll(&wait, 1, 100) <= 0) continue;
        unsigned char packet[2048];
        char control[256];
        struct iovec part = {packet, sizeof packet};
        struct msghdr message;
        memset(&message, 0, sizeof message);
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        const ssize_t n = recvmsg(raw, &message, 0);
        if (n < (ssize_t)sizeof(struct ip)) continue;
        const struct ip* header = (const struct ip*)packet;
        const size_t headerLength = (size_t)header->ip_hl * 4;
        if ((size_t)n < headerLength + sizeof(struct udphdr)) continue;
        const struct udphdr* udp = (const struct udphdr*)(packet + headerLength);
        const int slot = ntohs(udp->uh_dport) - base;
        if (slot < 0 || slot >= count) continue;
        int arrivedOn = -1;
        for (struct cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c))
            if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO)
                arrivedOn = ((struct in_pktinfo*)CMSG_DATA(c))->ipi_ifindex;
        struct Seen* s = &seen[slot];
        if (s->datagrams++ == 0) {
            s->ttl = header->ip_ttl;
            s->from = header->ip_src;
            s->to = header->ip_dst;
            s->localInterface = arrivedOn >= 0 && (unsigned)arrivedOn == localIndex;
        } else if (s->ttl != header->ip_ttl) {
            s->ttl = -1;
        }
    }
    for (int i = 0; i < count; ++i) {
        char from[INET_ADDRSTRLEN] = "-", to[INET_ADDRSTRLEN] = "-", ttl[16] = "-";
        if (seen[i].datagrams > 0) {
            inet_ntop(AF_INET, &seen[i].from, from, sizeof from);
            inet_ntop(AF_INET, &seen[i].to, to, sizeof to);
            if (seen[i].ttl < 0)
                snprintf(ttl, sizeof ttl, "mixed");
            else
                snprintf(ttl, sizeof ttl, "%d", seen[i].ttl);
        }
        printf("port=%d datagrams=%ld ttl=%s from=%s to=%s via=%s\n", base + i, seen[i].datagrams, ttl, from, to,
               seen[i].datagrams == 0 ? "-" : seen[i].localInterface ? "local" : "other");
    }
    return 0;
}
