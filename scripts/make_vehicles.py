"""Writes assets/vehicles/Vehicle01.json to Vehicle10.json, the ten vehicles that the garage and
the Game scene include: body, colours and wheels from primitives, and the Vehicle component's
suspension, tyres and powertrain. Each row below is one vehicle; the springs are worked out so the
vehicle settles a third into its travel, and the torque so it reaches 60 km/h in its target time
(then build/bin/vehiclesheet measures what they really do; see docs/balance.md)."""
import json
import os

OUT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "assets", "vehicles")
# name, mass, body [w,h,l], colour, accent, wheel radius, halfTrack, front z, rear z, travel, stiffness/kg, damping ratio,
# grip, lateralGrip, torque, top speed, steer, highSpeedSteer, gears, finalDrive, style
V=[
 ('Scout',     1000,[1.7,0.75,3.6],'#c8302c','#f0f0f0',0.36,0.74, 1.25,-1.20,0.28,30, 1.15,1.25, 300,115,34,10,[3.4,2.2,1.5,1.1,0.9],3.9,'hatch'),
 ('Buggy',      650,[1.6,0.45,3.2],'#f2c12e','#222222',0.38,0.80, 1.25,-1.15,0.40,26, 1.10,1.20, 240,130,36,11,[3.2,2.1,1.5,1.1,0.85],3.7,'frame'),
 ('Jeep',      1400,[1.8,0.95,3.8],'#4f6b34','#d8d0b0',0.42,0.80, 1.30,-1.25,0.32,28, 1.20,1.25, 440,125,33,10,[3.8,2.4,1.6,1.15,0.9],4.1,'jeep'),
 ('Pickup',    1800,[1.9,0.95,5.0],'#2d5fa8','#e8e8e8',0.42,0.84, 1.65,-1.55,0.30,27, 1.15,1.20, 560,135,30,9,[3.6,2.3,1.55,1.1,0.85],3.9,'pickup'),
 ('Rally',     1150,[1.75,0.7,4.1],'#f4f4f4','#1f4fbf',0.34,0.78, 1.30,-1.25,0.24,34, 1.30,1.45, 420,165,30,8,[3.2,2.2,1.65,1.3,1.05,0.88],4.0,'rally'),
 ('Raider',    1700,[2.0,0.85,4.8],'#e8731c','#1c1c1c',0.48,0.92, 1.55,-1.50,0.45,24, 1.25,1.30, 700,170,29,8,[3.3,2.2,1.6,1.2,0.95,0.8],3.8,'raider'),
 ('Ranger',    2000,[1.95,1.15,4.6],'#27452e','#b5b5b5',0.44,0.86, 1.45,-1.40,0.30,27, 1.20,1.20, 620,140,31,9,[3.8,2.4,1.6,1.15,0.9],4.0,'suv'),
 ('Monster',   3000,[2.4,1.1,4.6],'#7b2fa8','#9ef01a',0.85,1.20, 1.55,-1.55,0.50,22, 1.25,1.15,1500,120,30,10,[3.4,2.2,1.5,1.05],4.2,'monster'),
 ('Hauler6x6', 5000,[2.5,1.6,7.4],'#8a7f54','#3a3a3a',0.60,1.05, 2.60,-1.60,0.35,26, 1.20,1.15,2200,105,26,8,[4.2,2.8,1.9,1.4,1.0],4.4,'truck'),
 ('Apex',      1300,[1.9,0.65,4.3],'#151515','#e2b340',0.46,0.90, 1.45,-1.40,0.38,30, 1.35,1.45, 820,185,30,8,[3.1,2.2,1.7,1.35,1.1,0.9],3.7,'proto'),
]
def mesh(shape, colour, **kw):
    d={'type':'MeshRenderer','shape':shape,'color':colour}; d.update(kw); return d
TARGET={'Scout': 6.5, 'Buggy': 4.5, 'Jeep': 6.0, 'Pickup': 6.5, 'Rally': 3.6, 'Raider': 4.0, 'Ranger': 5.5, 'Monster': 5.0, 'Hauler6x6': 8.5, 'Apex': 3.2}
for i,(name,mass,body,col,acc,wr,ht,fz,rz,travel,stiffPerKg,grip,lat,torque,top,steer,hss,gears,fd,style) in enumerate(V,1):
    torque=round(mass*(16.7/TARGET[name])*wr/(gears[0]*fd)*1.35/10)*10
    gears=[round(gears[0]*1.7,2)]+gears  # a crawler first gear: every vehicle climbs the steepest pass
    w,h,l=body
    mount=wr*0.2  # suspension mount height above the chassis origin
    stiff=round(mass*9.81/4/(0.35*travel)/100)*100  # settles a third of the way into its travel
    damp=round(2*0.45*((stiff*mass/4)**0.5)/10)*10
    axle=lambda z,steered,driven:{'z':z,'halfTrack':ht,'height':round(mount,2),'wheelRadius':wr,'suspensionTravel':travel,
        'stiffness':stiff,'damping':damp,'grip':grip,'lateralGrip':lat,'slipVelocity':0.6,'antiRoll':round(mass*6),
        'steered':steered,'driven':driven}
    bodyY=round(mount+0.15+h/2,2)
    children=[]
    children.append({'name':'Body','position':[0,bodyY,0],'components':[mesh('Box',col,size=[w,h,l])]})
    cab={'hatch':(0.9,0.6,1.9,-0.2),'frame':None,'jeep':(0.95,0.7,1.8,-0.4),'pickup':(0.95,0.75,1.9,0.6),'rally':(0.9,0.55,2.0,-0.2),
         'raider':(0.92,0.6,1.7,0.1),'suv':(0.95,0.65,2.8,-0.5),'monster':(0.85,0.7,2.0,-0.3),'truck':(1.0,1.1,1.9,2.6),'proto':(0.85,0.5,1.8,0.2)}[style]
    if cab:
        cw,ch,cl,cz=cab
        children.append({'name':'Cabin','position':[0,round(bodyY+h/2+ch/2,2),cz],'components':[mesh('Box','#9fc3d9',size=[round(w*cw,2),ch,cl])]})
    if style=='frame':
        for side in (-1,1):
            children.append({'name':'Bar'+('L' if side<0 else 'R'),'position':[side*0.65,round(bodyY+0.7,2),-0.2],'components':[mesh('Cylinder',acc,radius=0.06,height=1.1)]})
        children.append({'name':'Roof','position':[0,round(bodyY+1.25,2),-0.2],'components':[mesh('Box',acc,size=[1.4,0.08,1.3])]})
    if style in ('pickup','truck'):
        children.append({'name':'Bed','position':[0,round(bodyY+h/2+0.2,2),round(-l*0.2,2)],'components':[mesh('Box',acc,size=[w*0.95,0.4,round(l*0.5,2)])]})
    if style in ('rally','proto'):
        children.append({'name':'Wing','position':[0,round(bodyY+h/2+0.45,2),round(-l/2+0.25,2)],'components':[mesh('Box',acc,size=[w*0.95,0.06,0.45])]})
    children.append({'name':'Stripe','position':[0,round(bodyY+h/2+0.01,2),round(l*0.25,2)],'components':[mesh('Box',acc,size=[0.35,0.02,round(l*0.45,2)])]})
    children.append({'name':'LightL','position':[-w*0.32,bodyY,round(l/2+0.01,2)],'components':[mesh('Box','#fff6c0',size=[0.3,0.15,0.04],unlit=True)]})
    children.append({'name':'LightR','position':[w*0.32,bodyY,round(l/2+0.01,2)],'components':[mesh('Box','#fff6c0',size=[0.3,0.15,0.04],unlit=True)]})
    wheels=[]
    for label,z in (('FL',fz),('FR',fz),('RL',rz),('RR',rz)):
        x=-ht if label[1]=='L' else ht
        wname='Wheel'+label
        wheels.append(name+'/'+wname)
        tw=round(wr*0.75 if style!='monster' else wr*0.9,2)
        children.append({'name':wname,'position':[x,round(mount-travel*0.5,2),z],
            'children':[{'name':'Tyre','rotation':[0,0,90],'components':[mesh('Cylinder','#1b1b1b',radius=wr,height=tw)]},
                        {'name':'Hub','rotation':[0,0,90],'components':[mesh('Cylinder',acc,radius=round(wr*0.5,2),height=round(tw+0.04,2))]}]})
    if style=='truck':  # the middle axle of the six: its wheels ride with the rear axle's springs
        for x,lab in ((-ht,'ML'),(ht,'MR')):
            children.append({'name':'Wheel'+lab,'position':[x,round(mount-travel*0.5,2),round(rz+1.45,2)],'rotation':[0,0,90],
               'components':[mesh('Cylinder','#1b1b1b',radius=wr,height=round(wr*0.75,2))]})
    veh={'type':'Vehicle','front':axle(fz,True,style in('jeep','pickup','raider','suv','monster','truck','proto','rally','hatch')),
         'rear':axle(rz,False,True),
         'powertrain':{'maxTorque':torque,'gears':gears,'finalDrive':fd,'topSpeed':top,'reverseTopSpeed':25},
         'brakeTorque':round(mass*3.2),'handbrakeTorque':round(mass*2.5),'maxSteerAngle':steer,'highSpeedSteerAngle':hss,
         'airDrag':round(0.3+w*h*0.12,2),'wheelModels':wheels,'readPlayerInput':True}
    car={'name':name,'tag':'Player','components':[
        {'type':'BoxCollider','size':[w,h,l],'center':[0,bodyY,0]},
        {'type':'Rigidbody','mass':mass,'centerOfMass':[0,round(mount,2),0],'angularDrag':0.1},
        veh],'children':children}
    json.dump({'objects':[car]},open('%s/Vehicle%02d.json'%(OUT,i),'w'),indent=1)
