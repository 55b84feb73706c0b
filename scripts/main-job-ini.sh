# The configuration files of the main job's programs (sourced; inside a wine-tests.sh run).
#   sender_ini FILE FPS WIDTH HEIGHT PICTURE_EXE   vqxRender: station A captures the test picture's window
#                                                  and sends it to group 0
#   player_ini FILE X Y WIDTH HEIGHT               vqxPlayer: shows group 0 in a window at that rectangle
sender_ini() {
    local nic
    nic=$(ip -n "$VQX_NETNS_A" -o -4 addr show | awk -v a="$VQX_ADDR_A" '$4 ~ "^"a"/" {print $2}')
    cat > "$1" <<INI
[vqxDeskCap]
FPS=$2
Width=$3
Height=$4
Mouse=0
WinTitle=vqxTestPicture
WinFile=$(basename "$5")
TrimT=0
TrimL=0
TrimB=0
TrimR=0
Select=1
[vqxEncoder]
Bitrate=8000000
[vqxDataSend]
Port=20487
IP=$VQX_ADDR_B
TTL=1
LocalIP=$VQX_ADDR_A
MulticastEnable=1
MultiIP=239.192.19.100
[vqxUtility]
NIC=$nic
RSW=0
INI
}

player_ini() {
    cat > "$1" <<INI
[vqxRecv]
Group=0
Port=20487
[vqxApp]
InitX=$2
InitY=$3
InitWidth=$4
InitHeight=$5
AutoScale=1
FullScreen=0
CropTop=0
CropBottom=0
CropLeft=0
CropRight=0
[HotKey]
Escape=27
Full=13
INI
}
