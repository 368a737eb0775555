import sys, subprocess
from compose import png
folder=sys.argv[1]; out=sys.argv[2]; names=sys.argv[3:]
files=[png(folder,n) for n in names]
subprocess.run(['montage']+files+['-tile','6x','-geometry','+8+8','-background','#E9D2B0','-label','%f',out],check=True)
